#pragma once

#include "core/window/window_state.h"

#include <QList>
#include <QObject>
#include <QString>

// The small values the views read from the launcher, each a type of its own so that a view names its
// fields and a misspelt one is an error rather than an empty text.
namespace kelvane {

namespace tones {
Q_NAMESPACE
// The tones of the window's rules as the views receive them; the theme gives each its colour.
enum class Tone { Text, Dim, Gold, Green, Amber };
Q_ENUM_NS(Tone)
} // namespace tones

tones::Tone toTone(Tone tone);

// An edition's label: the name, and the chip's word and tone.
class EditionChipLabel {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(kelvane::tones::Tone tone MEMBER tone)

public:
    QString name;
    QString word;
    tones::Tone tone = tones::Tone::Amber;
    friend bool operator==(const EditionChipLabel&, const EditionChipLabel&) = default;
};

// One setup phase as the card draws it.
class PhaseRow {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(kelvane::tones::Tone symbolTone MEMBER symbolTone)
    Q_PROPERTY(kelvane::tones::Tone textTone MEMBER textTone)

public:
    QString text;
    QString symbol;
    tones::Tone symbolTone = tones::Tone::Dim;
    tones::Tone textTone = tones::Tone::Dim;
    friend bool operator==(const PhaseRow&, const PhaseRow&) = default;
};

// One line of the mods notice: its text and, when fixMod can repair it, the mod to pass and the Fix
// control's help.
class NoticeRow {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool hasFix MEMBER hasFix)
    Q_PROPERTY(QString fix MEMBER fix)
    Q_PROPERTY(QString help MEMBER help)

public:
    QString text;
    bool hasFix = false;
    QString fix; // empty without one
    QString help;
    friend bool operator==(const NoticeRow&, const NoticeRow&) = default;
};

// The update bar while an update runs: whether its transfer can be stopped, and, when the server
// announced a length, the fraction received and its text; the indeterminate indicator otherwise.
class UpdateDownload {
    Q_GADGET
    Q_PROPERTY(bool cancellable MEMBER cancellable)
    Q_PROPERTY(bool determinate MEMBER determinate)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString text MEMBER text)

public:
    bool cancellable = false;
    bool determinate = false;
    double fraction = 0;
    QString text;
    friend bool operator==(const UpdateDownload&, const UpdateDownload&) = default;
};

// One entry of the "More" menu, or the divider between its groups.
class MenuChoice {
    Q_GADGET
    Q_PROPERTY(bool divider MEMBER divider)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool checkable MEMBER checkable)
    Q_PROPERTY(bool checked MEMBER checked)

public:
    bool divider = false;
    QString key;
    QString text;
    bool enabled = false;
    bool checkable = false; // ticked on and off, showing checked
    bool checked = false;
    friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};

// The panel the window shows over itself, or none (shown false). A confirmation has both buttons, an
// alert and the about panel only the confirming one. The text shown is checkedText while the checkbox
// is ticked; Cancel is then the default when cancelWhenChecked holds, the confirming button otherwise.
class DialogPanel {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString checkedText MEMBER checkedText)
    Q_PROPERTY(QString shownText MEMBER shownText)
    Q_PROPERTY(QString shownCheckedText MEMBER shownCheckedText)
    Q_PROPERTY(QString checkbox MEMBER checkbox)
    Q_PROPERTY(QString confirmButton MEMBER confirmButton)
    Q_PROPERTY(QString cancelButton MEMBER cancelButton)
    Q_PROPERTY(bool cancelWhenChecked MEMBER cancelWhenChecked)
    Q_PROPERTY(bool withIcon MEMBER withIcon)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QString otherButton MEMBER otherButton)
    Q_PROPERTY(QString fieldName MEMBER fieldName)

public:
    bool shown = false;
    QString title;
    QString subtitle; // a line under the title, empty for none
    QString text;
    QString checkedText;
    // The two texts as drawn: a path in them is one unbreakable word, so a line never ends inside it.
    QString shownText;
    QString shownCheckedText;
    QString checkbox; // empty without one
    QString confirmButton;
    QString cancelButton; // empty without one
    bool cancelWhenChecked = false;
    bool withIcon = false; // the application's icon beside the title
    QString notes; // release notes as rich text with nothing to fetch, shown scrolling; empty for none
    QString otherButton; // a third answer between the two, empty without one
    QString fieldName; // a text field to fill in, named so, when not empty; answered with answerText
    friend bool operator==(const DialogPanel&, const DialogPanel&) = default;
};

} // namespace kelvane
