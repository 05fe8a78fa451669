#include "choose/chooser.h"

#include "choose/chooser_protocol.h"

#include <QFileInfo>
#include <QWindow>
#include <algorithm>

namespace kelvane::chooser {

namespace {

// Qt's file dialogs pick files or folders, never both, and so do the desktops' choosers. This one shows
// both and, when Open is pressed, takes whatever is selected (a double click still opens a folder to
// look inside), as the game may be a folder, a disc image or an archive.
class ItemDialog final : public QFileDialog {
public:
    explicit ItemDialog(const QString& message)
        : QFileDialog(nullptr, message)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        bool allThere = !chosen.isEmpty()
            && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); });
        if (allThere)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

// The window's colours for Qt's own chooser, so that it does not open as a light box over a dark window.
QPalette darkPalette()
{
    const QColor background(23, 20, 25), card(34, 30, 37), text(238, 232, 223), dim(163, 156, 147), gold(217, 169, 85),
        goldLabel(41, 26, 15);
    QPalette palette;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, card);
        palette.setColor(group, QPalette::AlternateBase, background);
        palette.setColor(group, QPalette::Button, card.lighter(130));
        palette.setColor(group, QPalette::WindowText, disabled ? dim : text);
        palette.setColor(group, QPalette::Text, disabled ? dim : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? dim : text);
        palette.setColor(group, QPalette::PlaceholderText, dim);
        palette.setColor(group, QPalette::ToolTipBase, card);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Highlight, gold);
        palette.setColor(group, QPalette::HighlightedText, goldLabel);
        palette.setColor(group, QPalette::Link, gold);
        palette.setColor(group, QPalette::Light, card.lighter(160));
        palette.setColor(group, QPalette::Midlight, card.lighter(130));
        palette.setColor(group, QPalette::Mid, background.lighter(130));
        palette.setColor(group, QPalette::Dark, background.darker(130));
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

} // namespace

QFileDialog* makeChooser(const QStringList& arguments)
{
    if (arguments.size() != 3 || (arguments[0] != itemsArgument && arguments[0] != filesArgument))
        return nullptr;
    const QString& message = arguments[1];
    // Files alone suit any chooser, so the desktop's is taken where its platform theme offers one.
    QFileDialog* dialog = arguments[0] == itemsArgument ? new ItemDialog(message) : new QFileDialog(nullptr, message);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setPalette(darkPalette());
    // The desktop keeps a dialog above, and modal to, the window it is transient for; the desktop's own
    // chooser is given the same window.
    bool isId = false;
    WId owner = arguments[2].toULongLong(&isId);
    dialog->winId();
    if (QWindow* window = isId ? QWindow::fromWinId(owner) : nullptr) {
        static_cast<QObject*>(window)->setParent(dialog);
        dialog->windowHandle()->setTransientParent(window);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

} // namespace kelvane::chooser
