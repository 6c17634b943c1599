/*
 * Switches boxes to Kannada entry by font. A box switched on gets the configured Kannada font and
 * a dynamic property marking it, and its earlier font is saved in a second property so switching
 * off can restore it. The font name comes from the per-user settings, falling back to the default
 * when it is unset or empty. The file also builds byte-wise hexadecimal sort keys, and answers the
 * request for an outside typing program with a message.
 */
#include "platform/kannada/KannadaTyping.h"

#include "platform/ui/Prompts.h"

#include <QApplication>
#include "platform/runtime/UserStore.h"
#include <QVariant>
#include <QWidget>

namespace kannada {

namespace {

constexpr const char* kEntryProperty = "kannadaEntry";
constexpr const char* kSavedFontProperty = "fontBeforeKannada";

}  // namespace

QString fontName() {
    const QString name = settings::text(QLatin1String(kFontSetting), kDefaultFontName);
    return name.isEmpty() ? kDefaultFontName : name;
}

QFont font(const QFont& base) {
    QFont f = base;
    f.setFamilies({fontName()});
    return f;
}

void setKannadaTyping(QWidget* box, bool on) {
    if (!box) return;
    if (on) {
        // The font is saved only on the first switch-on, so switching on twice keeps the original
        // font rather than the Kannada one.
        if (!isKannadaEntry(box)) {
            box->setProperty(kSavedFontProperty, QVariant::fromValue(box->font()));
            box->setFont(font(box->font()));
        }
        box->setProperty(kEntryProperty, true);
    } else if (isKannadaEntry(box)) {
        const QVariant saved = box->property(kSavedFontProperty);
        if (saved.isValid()) box->setFont(saved.value<QFont>());
        box->setProperty(kSavedFontProperty, QVariant());
        box->setProperty(kEntryProperty, false);
    }
}

void SetKannadaTyping(bool on) { setKannadaTyping(QApplication::focusWidget(), on); }

bool isKannadaEntry(const QWidget* box) {
    return box && box->property(kEntryProperty).toBool();
}

QString NudiText2Hex(const QString& text) {
    QString key;
    key.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Example: "Ab" gives "4162", and any code point above 255 gives "FF".
        const ushort byte = c.unicode() > 0xFF ? 0xFF : c.unicode();
        key += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return key;
}

bool StartTypingProgram() {
    ui::msgBox(QStringLiteral("Start Nudi while using kannada entry"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Tarneva PU"));
    return false;
}

}  // namespace kannada
