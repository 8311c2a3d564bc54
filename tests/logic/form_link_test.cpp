// The teacher's own form as the result's way back: the pasted link read,
// kept short for the printed code, and the address that fills the form in.
#include "form_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace temarik {
namespace {

constexpr std::u16string_view kFormGoogleId =
    u"1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z";
constexpr std::u16string_view kFormMicrosoftId =
    u"DQSIkWdsW0yxEjajBLZtrQAAAAAAAAAAAAN__mZ7VvlUQ0RGV1NOSlVQNk1XWUxaMDBONkdFWlE2Ni4u";
constexpr std::u16string_view kFormMsKeyA = u"r5e3b1c9a0d7f4e2b8c6a1d3f5e7b9c02";
constexpr std::u16string_view kFormMsKeyB = u"r0a9f8e7d6c5b4a39281706f5e4d3c2b1";

// The markers as a form's link encodes them.
constexpr std::u16string_view kFormKekka = u"%E3%81%91%E3%81%A3%E3%81%8B";
constexpr std::u16string_view kFormBangou = u"%E3%81%B0%E3%82%93%E3%81%94%E3%81%86";
constexpr std::u16string_view kFormTensuu = u"%E3%81%A6%E3%82%93%E3%81%99%E3%81%86";
constexpr std::u16string_view kFormMachigai = u"%E3%81%BE%E3%81%A1%E3%81%8C%E3%81%84";

std::u16string FormGoogleLink(std::u16string_view query) {
    std::u16string link = u"https://docs.google.com/forms/d/e/";
    link.append(kFormGoogleId).append(u"/viewform?usp=pp_url").append(query);
    return link;
}

std::u16string FormMicrosoftLink(std::u16string_view host, std::u16string_view query) {
    std::u16string link = u"https://";
    link.append(host).append(u"/Pages/ResponsePage.aspx?id=").append(kFormMicrosoftId);
    return link.append(query);
}

std::u16string FormJoined(std::initializer_list<std::u16string_view> pieces) {
    std::u16string text;
    for (const std::u16string_view piece : pieces) text.append(piece);
    return text;
}

FormTarget FormGoogle(std::u16string_view result, std::u16string_view number = u"",
                      std::u16string_view score = u"", std::u16string_view wrong = u"") {
    return {FormService::Google,    std::u16string(kFormGoogleId), std::u16string(result),
            std::u16string(number), std::u16string(score),         std::u16string(wrong)};
}

FormTarget FormMicrosoft(std::u16string_view result, std::u16string_view wrong = u"") {
    return {
        FormService::Microsoft, std::u16string(kFormMicrosoftId), std::u16string(result), u"", u"",
        std::u16string(wrong)};
}

struct FormTakenCase {
    const char* name;
    std::u16string pasted;
    FormTarget target;
};

TEST(FormLinkTest, TakesEachServicesPrefilledLink) {
    const std::vector<FormTakenCase> cases{
        {"Google, the result alone",
         FormGoogleLink(FormJoined({u"&entry.1234567890=", kFormKekka})),
         FormGoogle(u"entry.1234567890")},
        {"Google, all four, among other answers",
         FormGoogleLink(FormJoined({u"&entry.11=%E5%B1%B1%E7%94%B0&entry.2005620554=", kFormKekka,
                                    u"&entry.33=", kFormBangou, u"&entry.44=", kFormTensuu,
                                    u"&entry.55=", kFormMachigai})),
         FormGoogle(u"entry.2005620554", u"entry.33", u"entry.44", u"entry.55")},
        {"ASCII markers in any case",
         FormGoogleLink(u"&entry.1=KEKKA&entry.2=Bangou&entry.3=tensu&entry.4=machigai"),
         FormGoogle(u"entry.1", u"entry.2", u"entry.3", u"entry.4")},
        {"full-width romaji",
         FormGoogleLink(u"&entry.1=%EF%BD%8B%EF%BD%85%EF%BD%8B%EF%BD%8B%EF%BD%81"),
         FormGoogle(u"entry.1")},
        {"katakana", FormGoogleLink(u"&entry.1=%E3%82%B1%E3%83%83%E3%82%AB"),
         FormGoogle(u"entry.1")},
        {"half-width katakana, voiced marks too",
         FormGoogleLink(
             u"&entry.1=%EF%BD%B9%EF%BD%AF%EF%BD%B6&entry.2=%EF%BE%8A%EF%BE%9E%EF%BE%9D%EF%"
             u"BD%BA%EF%BE%9E%EF%BD%B3"),
         FormGoogle(u"entry.1", u"entry.2")},
        {"kanji", FormGoogleLink(u"&entry.1=%E7%B5%90%E6%9E%9C&entry.2=%E7%82%B9%E6%95%B0"),
         FormGoogle(u"entry.1", u"", u"entry.2")},
        {"inside the brackets the instructions show",
         FormGoogleLink(u"&entry.1=%E3%80%8C%E3%81%91%E3%81%A3%E3%81%8B%E3%80%8D"),
         FormGoogle(u"entry.1")},
        {"blanks around it, as + and as %20 and full-width",
         FormGoogleLink(u"&entry.1=+kekka%20%E3%80%80&entry.2=%20bangou+"),
         FormGoogle(u"entry.1", u"entry.2")},
        {"typed unencoded, as an address bar may show it", FormGoogleLink(u"&entry.9=けっか"),
         FormGoogle(u"entry.9")},
        {"signed in to several accounts",
         FormJoined({u"https://docs.google.com/forms/u/1/d/e/", kFormGoogleId,
                     u"/viewform?usp=pp_url&entry.7=kekka"}),
         FormGoogle(u"entry.7")},
        {"scheme and host in capitals",
         FormJoined(
             {u"HTTPS://Docs.Google.COM/forms/d/e/", kFormGoogleId, u"/viewform?entry.7=kekka"}),
         FormGoogle(u"entry.7")},
        {"blanks and a line break around the paste",
         FormJoined({u" \t\u3000", FormGoogleLink(u"&entry.7=kekka"), u"\r\n"}),
         FormGoogle(u"entry.7")},
        {"a fragment, left out", FormGoogleLink(u"&entry.7=kekka#i1"), FormGoogle(u"entry.7")},
        {"forms.office.com",
         FormMicrosoftLink(u"forms.office.com", FormJoined({u"&", kFormMsKeyA, u"=", kFormKekka})),
         FormMicrosoft(kFormMsKeyA)},
        {"forms.microsoft.com, a second marker",
         FormMicrosoftLink(
             u"forms.microsoft.com",
             FormJoined({u"&", kFormMsKeyB, u"=", kFormMachigai, u"&", kFormMsKeyA, u"=kekka"})),
         FormMicrosoft(kFormMsKeyA, kFormMsKeyB)},
        {"forms.cloud.microsoft, lower-case page, the short link's own parameters",
         FormJoined({u"https://forms.cloud.microsoft/pages/responsepage.aspx?id=", kFormMicrosoftId,
                     u"&", kFormMsKeyA, u"=kekka&route=shorturl&origin=QRCode"}),
         FormMicrosoft(kFormMsKeyA)},
    };
    for (const FormTakenCase& c : cases) {
        const FormLinkReading reading = ReadFormLink(c.pasted);
        EXPECT_EQ(reading.problem, FormLinkProblem::None) << c.name;
        EXPECT_EQ(reading.target, c.target) << c.name;
    }
}

struct FormRefusedCase {
    const char* name;
    std::u16string pasted;
    FormLinkProblem problem;
};

TEST(FormLinkTest, RefusesWhatCouldSendALearnerElsewhere) {
    using P = FormLinkProblem;
    const std::u16string query = u"?entry.1=kekka";
    const std::u16string path = FormJoined({u"/forms/d/e/", kFormGoogleId, u"/viewform", query});
    const std::vector<FormRefusedCase> cases{
        {"nothing", u"", P::Empty},
        {"blanks alone", u" \u3000\n", P::Empty},
        {"a word", u"けっか", P::NotAnAddress},
        {"no scheme", FormJoined({u"docs.google.com", path}), P::NotAnAddress},
        {"http", FormJoined({u"http://docs.google.com", path}), P::NotHttps},
        {"javascript", u"javascript:alert(1)//https://docs.google.com/", P::NotHttps},
        {"data", u"data:text/html,<a>https://docs.google.com/</a>", P::NotHttps},
        {"no slashes", FormJoined({u"https:docs.google.com", path}), P::NotAnAddress},
        {"backslashes", FormJoined({u"https:\\\\docs.google.com", path}), P::NotAnAddress},
        {"a backslash before a user", FormJoined({u"https://evil.example\\@docs.google.com", path}),
         P::NotAnAddress},
        {"a blank inside", FormJoined({u"https://docs.google.com/forms/d/e/ ", kFormGoogleId}),
         P::NotAnAddress},
        {"a look-alike host", FormJoined({u"https://docs.google.com.evil.example", path}),
         P::HostNotTaken},
        {"the host in the path", FormJoined({u"https://evil.example/docs.google.com", path}),
         P::HostNotTaken},
        {"the host as a user", FormJoined({u"https://docs.google.com@evil.example", path}),
         P::HostNotTaken},
        {"a user before the host", FormJoined({u"https://evil.example@docs.google.com", path}),
         P::HostNotTaken},
        {"a port", FormJoined({u"https://docs.google.com:443", path}), P::HostNotTaken},
        {"a trailing dot", FormJoined({u"https://docs.google.com.", path}), P::HostNotTaken},
        {"Cyrillic o's", FormJoined({u"https://docs.g\u043e\u043egle.com", path}), P::HostNotTaken},
        {"punycode", FormJoined({u"https://xn--docs-google-9ja.com", path}), P::HostNotTaken},
        {"a full-width host", FormJoined({u"https://ｄｏｃｓ.google.com", path}), P::HostNotTaken},
        {"an escaped dot", FormJoined({u"https://docs%2Egoogle.com", path}), P::HostNotTaken},
        {"another Google host", FormJoined({u"https://drive.google.com", path}), P::HostNotTaken},
        {"the editor", FormJoined({u"https://docs.google.com/forms/d/", kFormGoogleId, u"/edit"}),
         P::NotAnAnswerPage},
        {"the sending page",
         FormJoined(
             {u"https://docs.google.com/forms/d/e/", kFormGoogleId, u"/formResponse", query}),
         P::NotAnAnswerPage},
        {"a path climbing out",
         FormJoined({u"https://docs.google.com/forms/d/e/../../x/viewform", query}),
         P::NotAnAnswerPage},
        {"an account that is no number",
         FormJoined(
             {u"https://docs.google.com/forms/u/x/d/e/", kFormGoogleId, u"/viewform", query}),
         P::NotAnAnswerPage},
        {"Microsoft's editor",
         FormJoined({u"https://forms.office.com/Pages/DesignPageV2.aspx?id=", kFormMicrosoftId}),
         P::NotAnAnswerPage},
        {"Microsoft with no id",
         FormJoined({u"https://forms.office.com/Pages/ResponsePage.aspx?", kFormMsKeyA, u"=kekka"}),
         P::NotAnAnswerPage},
        {"the plain link", FormGoogleLink(u"").substr(0, FormGoogleLink(u"").find(u'?')),
         P::NoPrefilledAnswers},
        {"the shared link",
         FormJoined(
             {u"https://docs.google.com/forms/d/e/", kFormGoogleId, u"/viewform?usp=sf_link"}),
         P::NoPrefilledAnswers},
        {"forms.gle", u"https://forms.gle/Xy7bQ2kLm9pR4sT6A", P::NoPrefilledAnswers},
        {"Microsoft's short link", u"https://forms.office.com/r/AbC12dEf3G", P::NoPrefilledAnswers},
        {"Microsoft's plain link", FormMicrosoftLink(u"forms.office.com", u""),
         P::NoPrefilledAnswers},
        {"sample answers, no marker", FormGoogleLink(u"&entry.1=%E5%B1%B1%E7%94%B0&entry.2=bangou"),
         P::NoResultMarker},
        {"a marker in the fragment", FormGoogleLink(u"#entry.1=kekka"), P::NoPrefilledAnswers},
        {"a cut escape", FormGoogleLink(u"&entry.1=%E3%81%91%E3%81%A3%E3%81"), P::NoResultMarker},
        {"an overlong k", FormGoogleLink(u"&entry.1=%C1%ABekka"), P::NoResultMarker},
        {"an overlong k in three bytes", FormGoogleLink(u"&entry.1=%E0%81%ABekka"),
         P::NoResultMarker},
        {"an escaped surrogate", FormGoogleLink(u"&entry.1=kekka%ED%A0%80"), P::NoResultMarker},
        {"the result twice", FormGoogleLink(u"&entry.1=kekka&entry.2=%E7%B5%90%E6%9E%9C"),
         P::MarkerTwice},
        {"two markers in one question", FormGoogleLink(u"&entry.1=kekka&entry.1=bangou"),
         P::TwoMarkersOneQuestion},
        {"an escaped slash in the id",
         FormJoined({u"https://docs.google.com/forms/d/e/1FAIpQLSd%2F", kFormGoogleId, u"/viewform",
                     query}),
         P::CharactersNotAllowed},
        {"a dot in Google's id",
         FormJoined({u"https://docs.google.com/forms/d/e/", kFormGoogleId, u".x/viewform", query}),
         P::CharactersNotAllowed},
        {"an id cut short",
         FormJoined({u"https://docs.google.com/forms/d/e/1FAIpQLSd/viewform", query}),
         P::CharactersNotAllowed},
        {"a letter in the entry", FormGoogleLink(u"&entry.12a=kekka"), P::CharactersNotAllowed},
        {"an entry with no number", FormGoogleLink(u"&entry.=kekka"), P::CharactersNotAllowed},
        {"a quote in the entry", FormGoogleLink(u"&entry.1%22=kekka"), P::CharactersNotAllowed},
        {"an entry of 13 digits", FormGoogleLink(u"&entry.1234567890123=kekka"),
         P::CharactersNotAllowed},
        {"Google's e-mail question", FormGoogleLink(u"&emailAddress=kekka"),
         P::CharactersNotAllowed},
        {"not hex in Microsoft's key",
         FormMicrosoftLink(u"forms.office.com", u"&rxyz0123456=kekka"), P::CharactersNotAllowed},
        {"an escape in Microsoft's id",
         FormJoined({u"https://forms.office.com/Pages/ResponsePage.aspx?id=%3Cscript%3E",
                     kFormMicrosoftId, u"&", kFormMsKeyA, u"=kekka"}),
         P::CharactersNotAllowed},
        {"Microsoft's id twice",
         FormMicrosoftLink(u"forms.office.com",
                           FormJoined({u"&id=", kFormMicrosoftId, u"&", kFormMsKeyA, u"=kekka"})),
         P::CharactersNotAllowed},
    };
    for (const FormRefusedCase& c : cases) {
        const FormLinkReading reading = ReadFormLink(c.pasted);
        EXPECT_EQ(reading.problem, c.problem) << c.name;
        EXPECT_FALSE(reading.target.has_value()) << c.name;
        EXPECT_FALSE(reading.words.empty()) << c.name;
    }
}

TEST(FormLinkTest, TellsTheTeacherWhatItFoundOrWhatIsWrong) {
    EXPECT_EQ(
        ReadFormLink(FormGoogleLink(u"&entry.1=kekka&entry.2=bangou&entry.3=tensuu")).words,
        u"Google "
        u"フォームです。結果は「けっか」の質問に入ります（番号・点数も別の質問に入ります）。");
    EXPECT_EQ(ReadFormLink(FormMicrosoftLink(
                               u"forms.office.com",
                               FormJoined({u"&", kFormMsKeyA, u"=kekka&", kFormMsKeyB, u"=2-1"})))
                  .words,
              u"Microsoft Forms です。結果は「けっか」の質問に入ります。"
              u"ほかの質問に事前入力した答えは使いません。");
    EXPECT_EQ(ReadFormLink(u"https://docs.google.com.evil.example/").words,
              u"フォームのアドレスではありません。使えるのは Google フォーム（docs.google.com）と "
              u"Microsoft Forms（forms.office.com、forms.microsoft.com、forms.cloud.microsoft）"
              u"のアドレスです。");
    EXPECT_EQ(ReadFormLink(FormGoogleLink(u"&entry.1=bangou")).words,
              u"「けっか」と入れた質問が見つかりません。結果を入れる質問の答えに「けっか」と"
              u"入れてください。番号・点数・まちがえた問題も別の質問に入れるなら、それぞれ"
              u"「ばんごう」「てんすう」「まちがい」と入れます。");
    EXPECT_EQ(ReadFormLink(FormGoogleLink(u"&entry.1=kekka&entry.2=tensuu&entry.3=tensuu")).words,
              u"「てんすう」と入れた質問が 2 つあります。1 つの質問だけに入れてください。");
    EXPECT_EQ(ReadFormLink(FormGoogleLink(u"&entry.1=kekka&entry.1=machigai")).words,
              u"1 つの質問に「けっか」と「まちがい」の両方が入っています。"
              u"1 つの質問には 1 つだけ入れてください。");
}

// ---- The code a printed sheet carries.

TEST(FormCodeTest, AShortCodeGivesTheSameTargetBack) {
    const std::vector<FormTarget> targets{
        FormGoogle(u"entry.1234567890"),
        FormGoogle(u"entry.1", u"entry.22", u"entry.333", u"entry.4444"),
        FormGoogle(u"entry.5", u"", u"", u"entry.6"),
        FormMicrosoft(kFormMsKeyA),
        FormMicrosoft(kFormMsKeyA, kFormMsKeyB),
        {FormService::Microsoft, u"a.b-c_d.e.f.g.h.i.j..", std::u16string(kFormMsKeyB), u"", u"",
         u""},
    };
    for (const FormTarget& target : targets) {
        const std::u16string code = FormCode(target);
        EXPECT_EQ(ReadFormCode(code), target) << std::string(code.begin(), code.end());
        for (const char16_t c : code)
            EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_')
                << std::string(code.begin(), code.end());
    }
    // Printed sheets hold these: the format is fixed.
    EXPECT_EQ(FormCode(FormGoogle(u"entry.1234567890", u"", u"entry.55555")),
              FormJoined({u"g6nx8.1234567890..55555..", kFormGoogleId}));
    EXPECT_EQ(FormCode(FormMicrosoft(kFormMsKeyA, kFormMsKeyB)),
              FormJoined({u"mqi6o.", kFormMsKeyA.substr(1), u"...", kFormMsKeyB.substr(1), u".",
                          kFormMicrosoftId}));
}

TEST(FormCodeTest, ATamperedOrCutCodeIsNoTarget) {
    const std::u16string code =
        FormCode(FormGoogle(u"entry.1234567890", u"entry.2", u"", u"entry.3"));
    ASSERT_TRUE(ReadFormCode(code).has_value());
    for (std::size_t length = 0; length < code.size(); ++length)
        EXPECT_FALSE(ReadFormCode(code.substr(0, length)).has_value()) << length;
    for (std::size_t at = 0; at < code.size(); ++at) {
        for (const char16_t c : {u'0', u'7', u'a', u'Z', u'.', u'-'}) {
            if (code[at] == c) continue;
            std::u16string changed = code;
            changed[at] = c;
            EXPECT_FALSE(ReadFormCode(changed).has_value()) << at << " " << static_cast<int>(c);
        }
    }
    EXPECT_FALSE(ReadFormCode(code + u"x").has_value());
    EXPECT_FALSE(ReadFormCode(u"").has_value());
    EXPECT_FALSE(ReadFormCode(FormJoined({u"x", code.substr(1)})).has_value());
}

// A target no link gives has no code and no address, whatever it holds.
TEST(FormCodeTest, ATargetOfNoLinkHasNoCodeNorAddress) {
    const std::vector<FormTarget> targets{
        FormGoogle(u""),
        FormGoogle(u"entry.1", u"entry.1"),
        FormGoogle(u"entry.1&entry.2=x"),
        FormGoogle(u"r5e3b1c9a0d7f4e2b8c6a1d3f5e7b9c02"),
        FormMicrosoft(u"entry.1"),
        {FormService::Google, u"evil.example/x?", u"entry.1", u"", u"", u""},
        {FormService::Microsoft, u"DQSIk/../../evil", std::u16string(kFormMsKeyA), u"", u"", u""},
    };
    for (const FormTarget& target : targets) {
        EXPECT_EQ(FormCode(target), u"");
        EXPECT_EQ(FormAddress(target, FormResult{101, 1, 1, {}, {}}), u"");
    }
}

// ---- The result, as a line and as the form's address.

FormResult FormSampleResult() { return {101, 9, 12, {2, 6, 9}, {u"ひき算の符号", u"符号が反対"}}; }

TEST(FormResultTest, TheResultInOneLine) {
    EXPECT_EQ(ResultLine(FormSampleResult()),
              u"No.101 12問中9問○ まちがえた問題(3)(7)(10) つまずき：ひき算の符号、符号が反対");
    EXPECT_EQ(ResultLine({7, 4, 4, {}, {}}), u"No.7 4問中4問○");
    EXPECT_EQ(ResultLine({99999, 0, 1, {0}, {}}), u"No.99999 1問中0問○ まちがえた問題(1)");
}

TEST(FormResultTest, TheAddressFillsTheMarkedQuestions) {
    EXPECT_EQ(
        FormAddress(FormGoogle(u"entry.1234567890", u"entry.987654321", u"entry.55555"),
                    FormSampleResult()),
        FormJoined(
            {u"https://docs.google.com/forms/d/e/", kFormGoogleId,
             u"/viewform?usp=pp_url&entry.1234567890="
             u"No.101%2012%E5%95%8F%E4%B8%AD9%E5%95%8F%E2%97%8B%20%E3%81%BE%E3%81%A1%E3%81%8C%E3%81"
             u"%88%E3%81%9F%E5%95%8F%E9%A1%8C%283%29%287%29%2810%29%20%E3%81%A4%E3%81%BE%E3%81%9A%"
             u"E3"
             u"%81%8D%EF%BC%9A%E3%81%B2%E3%81%8D%E7%AE%97%E3%81%AE%E7%AC%A6%E5%8F%B7%E3%80%81%E7%AC"
             u"%A6%E5%8F%B7%E3%81%8C%E5%8F%8D%E5%AF%BE&entry.987654321=101&entry.55555=9"}));
    EXPECT_EQ(FormAddress(FormMicrosoft(kFormMsKeyA, kFormMsKeyB), FormResult{7, 4, 4, {}, {}}),
              FormJoined({u"https://forms.office.com/Pages/ResponsePage.aspx?id=", kFormMicrosoftId,
                          u"&", kFormMsKeyA, u"=No.7%204%E5%95%8F%E4%B8%AD4%E5%95%8F%E2%97%8B&",
                          kFormMsKeyB, u"=%E3%81%AA%E3%81%97"}));
    EXPECT_TRUE(FormAddress(FormMicrosoft(kFormMsKeyA, kFormMsKeyB), FormSampleResult())
                    .ends_with(FormJoined({u"&", kFormMsKeyB, u"=%283%29%287%29%2810%29"})));
}

// Whatever the slips' words hold is only ever a value: it cannot add a
// parameter, end the address or change its host.
TEST(FormResultTest, TheSlipsWordsStayInsideTheirValue) {
    const FormResult result{
        3, 0, 1, {0}, {u"a&entry.9=x#y +%", u"\U0001F600", std::u16string(1, u'\xD800')}};
    const std::u16string address = FormAddress(FormGoogle(u"entry.1"), result);
    EXPECT_EQ(address,
              FormJoined({u"https://docs.google.com/forms/d/e/", kFormGoogleId,
                          u"/viewform?usp=pp_url&entry.1=No.3%201%E5%95%8F%E4%B8%AD0%E5%95%8F%E2%97"
                          u"%8B%20%E3%81%BE%E3%81%A1%E3%81%8C%E3%81%88%E3%81%9F%E5%95%8F%E9%A1%8C"
                          u"%281%29%20%E3%81%A4%E3%81%BE%E3%81%9A%E3%81%8D%EF%BC%9A"
                          u"a%26entry.9%3Dx%23y%20%2B%25%E3%80%81%F0%9F%98%80%E3%80%81%EF%BF%BD"}));
}

TEST(FormResultTest, TheAddressStaysFarBelowTheFormsLimit) {
    FormResult everyWrong{
        99999, 0, 20, {}, {u"ひき算の符号", u"たし算でひいた", u"符号が反対", u"1 が省かれた項"}};
    for (std::size_t place = 0; place < 20; ++place) everyWrong.wrongPlaces.push_back(place);
    const FormTarget everyQuestion = FormGoogle(u"entry.1234567890", u"entry.1234567891",
                                                u"entry.1234567892", u"entry.1234567893");
    const std::u16string address = FormAddress(everyQuestion, everyWrong);
    EXPECT_LE(address.size(), kLongestFormAddress);
    // The usual slips all fit: nothing gives way to 「など」.
    EXPECT_EQ(address.find(u"%E3%81%AA%E3%81%A9"), std::u16string::npos);
    EXPECT_NE(address.find(u"%E9%A0%85&"), std::u16string::npos);  // …項 ends the line

    // Slips past any room: the last ones give way, and what stays is whole.
    FormResult manySlips = everyWrong;
    for (int i = 0; i < 200; ++i) manySlips.slips.push_back(u"とても長いつまずきの名前");
    const std::u16string cut = FormAddress(everyQuestion, manySlips);
    EXPECT_LE(cut.size(), kLongestFormAddress);
    EXPECT_GT(cut.size(), kLongestFormAddress - 200);
    EXPECT_NE(cut.find(u"%E5%90%8D%E5%89%8D%E3%81%AA%E3%81%A9&"), std::u16string::npos)
        << "…名前など";
    EXPECT_TRUE(cut.ends_with(u"%2819%29%2820%29")) << "every place kept";

    // Places past any room give way too, once no slip is left to.
    FormResult manyPlaces{1, 0, 5000, {}, {u"ひき算の符号"}};
    for (std::size_t place = 0; place < 5000; ++place) manyPlaces.wrongPlaces.push_back(place);
    EXPECT_LE(FormAddress(everyQuestion, manyPlaces).size(), kLongestFormAddress);
}

}  // namespace
}  // namespace temarik
