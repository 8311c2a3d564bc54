// The address each printed sheet's code opens. Paper keeps it as printed,
// so these pin it character for character.
#include "sheet_address.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace temarik {
namespace {

constexpr std::u16string_view kAddressSchool = u"https://school.example/temarik/";
constexpr std::u16string_view kAddressGoogleId =
    u"1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z";
constexpr std::u16string_view kAddressMicrosoftId =
    u"DQSIkWdsW0yxEjajBLZtrQAAAAAAAAAAAAN__mZ7VvlUQ0RGV1NOSlVQNk1XWUxaMDBONkdFWlE2Ni4u";

std::string AddressNarrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

FormTarget AddressGoogleForm() {
    return {FormService::Google, std::u16string(kAddressGoogleId),
            u"entry.1234567890", u"",
            u"entry.55555",      u""};
}

FormTarget AddressMicrosoftForm() {
    return {FormService::Microsoft,
            std::u16string(kAddressMicrosoftId),
            u"r5e3b1c9a0d7f4e2b8c6a1d3f5e7b9c02",
            u"",
            u"",
            u"r0a9f8e7d6c5b4a39281706f5e4d3c2b1"};
}

enum class AddressForm { None, Google, Microsoft };

std::optional<FormTarget> AddressFormOf(AddressForm form) {
    if (form == AddressForm::None) return std::nullopt;
    return form == AddressForm::Google ? AddressGoogleForm() : AddressMicrosoftForm();
}

struct AddressCase {
    const char* name;
    std::uint32_t number;
    int problems;
    Operations ops;
    bool hints;
    AddressForm form;
    std::u16string_view address;
};

TEST(SheetAddressTest, NamesTheSheetAndOnlyWhatIsNotTheDrillsOwn) {
    constexpr AddressCase kCases[]{
        {"the drill's own choices", 101, 12, Operations::Both, true, AddressForm::None,
         u"https://school.example/temarik/?sheet=101&problems=12"},
        {"subtraction alone, a quiz", 99999, 20, Operations::SubOnly, false, AddressForm::None,
         u"https://school.example/temarik/?sheet=99999&problems=20&ops=sub&hints=0"},
        {"addition alone", 1, 1, Operations::AddOnly, true, AddressForm::None,
         u"https://school.example/temarik/?sheet=1&problems=1&ops=add"},
        {"a Google form", 101, 12, Operations::Both, true, AddressForm::Google,
         u"https://school.example/temarik/?sheet=101&problems=12"
         u"&form=g6nx8.1234567890..55555..1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-"
         u"Xw8gQaB3z"},
        {"a Microsoft form after the quiz's choices", 99998, 20, Operations::SubOnly, false,
         AddressForm::Microsoft,
         u"https://school.example/temarik/?sheet=99998&problems=20&ops=sub&hints=0"
         u"&form=mqi6o.5e3b1c9a0d7f4e2b8c6a1d3f5e7b9c02...0a9f8e7d6c5b4a39281706f5e4d3c2b1."
         u"DQSIkWdsW0yxEjajBLZtrQAAAAAAAAAAAAN__mZ7VvlUQ0RGV1NOSlVQNk1XWUxaMDBONkdFWlE2Ni4u"},
    };
    for (const AddressCase& c : kCases) {
        const PrintedSheet sheet{c.number, c.problems, c.ops, c.hints, AddressFormOf(c.form)};
        EXPECT_EQ(AddressNarrow(SheetAddress(kAddressSchool, sheet)),
                  AddressNarrow(std::u16string(c.address)))
            << c.name;
    }
}

// What the print page does with a pasted link: read it, then print the
// target it found; nothing of the link but that reaches the code.
TEST(SheetAddressTest, CarriesTheFormOfAPastedLinkAndNothingElseOfIt) {
    const FormLinkReading reading = ReadFormLink(
        u"https://docs.google.com/forms/u/1/d/e/1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-"
        u"Xw8gQaB3z/viewform?usp=pp_url&entry.11=%E5%B1%B1%E7%94%B0"
        u"&entry.1234567890=%E3%81%91%E3%81%A3%E3%81%8B&entry.55555=tensuu#top");
    ASSERT_TRUE(reading.target.has_value());
    const std::u16string address =
        SheetAddress(u"http://192.168.1.20:8080/", {7, 5, Operations::Both, true, reading.target});
    EXPECT_EQ(AddressNarrow(address),
              "http://192.168.1.20:8080/?sheet=7&problems=5"
              "&form=g6nx8.1234567890..55555..1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-"
              "Xw8gQaB3z");
    const std::u16string code = address.substr(address.find(u"&form=") + 6);
    EXPECT_EQ(ReadFormCode(code), reading.target);
}

TEST(SheetAddressTest, AFormNoLinkCouldGiveGivesNoAddress) {
    FormTarget noResult = AddressGoogleForm();
    noResult.resultKey.clear();
    FormTarget foreignKey = AddressGoogleForm();
    foreignKey.scoreKey = u"entry.5&next=https://elsewhere.example/";
    FormTarget foreignId = AddressMicrosoftForm();
    foreignId.formId = u"abc/../../elsewhere.example";
    for (const FormTarget& form : {noResult, foreignKey, foreignId})
        EXPECT_EQ(SheetAddress(kAddressSchool, {101, 12, Operations::Both, true, form}), u"")
            << AddressNarrow(form.formId) << " " << AddressNarrow(form.scoreKey);
}

}  // namespace
}  // namespace temarik
