#pragma once

#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

#include <QString>

// An input method that behaves as Mozc does through Qt 6.4's IBus plug-in:
// the plug-in keeps a copy of the composition, hiding an emptied composition
// leaves that copy behind, and moving the focus commits the copy. The tests
// play the engine's part through compose(), commitComposition() and
// hideComposition(). Chosen with QT_IM_MODULE=stalecopy.
class StaleCopyInputContext : public QPlatformInputContext {
public:
    StaleCopyInputContext() { current_ = this; }
    ~StaleCopyInputContext() override { current_ = nullptr; }
    static StaleCopyInputContext* current() { return current_; }

    bool isValid() const override { return true; }
    void reset() override { copy_.clear(); }
    void commit() override;

    void compose(const QString& text);
    void commitComposition();
    void hideComposition();

private:
    static inline StaleCopyInputContext* current_ = nullptr;
    QString copy_;
};

class StaleCopyInputContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE
                      "stale_copy_input_context.json")

public:
    QPlatformInputContext* create(const QString& key, const QStringList& parameters) override;
};
