#pragma once

#include <QObject>
#include <QString>

// What the window shows of the mod sets.
namespace kelvane {

// A save slot whose mods the notice offers to switch on: the notice line it goes with (its index among
// the notice's rows), the slot's number, and the control's text and help. A line about one slot has the
// one control "Use Its Mods"; a line about several has one menu entry per slot.
class SlotModsChoice {
    Q_GADGET
    Q_PROPERTY(int line MEMBER line)
    Q_PROPERTY(int slot MEMBER slot)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString help MEMBER help)

public:
    int line = 0;
    int slot = 0;
    QString text;
    QString help;
    friend bool operator==(const SlotModsChoice&, const SlotModsChoice&) = default;
};

// A saved set as the "Mod Sets" menu lists it; current when it names the switched-on mods.
class ModSetEntry {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool current MEMBER current)

public:
    QString name;
    bool current = false;
    friend bool operator==(const ModSetEntry&, const ModSetEntry&) = default;
};

} // namespace kelvane
