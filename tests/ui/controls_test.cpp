/*
 * Draws the shared QML controls by themselves and checks their colours, sizes, accessible nodes
 * and reactions to input. A test hands a QML fragment to show, which puts it in a column on the
 * theme's background and replaces the view of the test before. Items are then found by objectName,
 * and colours are read from pictures of the window and compared with computed blends. So show has
 * to succeed before the other helpers are used, and item pointers from an earlier view must not be
 * kept.
 */
#include "ui_fixture.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRawFont>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Lays a colour at the given opacity on an opaque one, channel by channel. White at 0.07 over the
// background's red of 23 gives 0.07 * 255 + 0.93 * 23, about 39.
QColor over(const QColor& top, qreal opacity, const QColor& below)
{
    return QColor::fromRgbF(top.redF() * opacity + below.redF() * (1 - opacity),
        top.greenF() * opacity + below.greenF() * (1 - opacity), top.blueF() * opacity + below.blueF() * (1 - opacity));
}

// The contrast of two colours as readability guidelines measure it, from 1:1 to 21:1.
qreal contrast(const QColor& first, const QColor& second)
{
    // Channels are made linear before they are weighted, because stored colour values do not grow
    // in step with light. The weights add up to 1, so white has luminance 1 and black 0.
    auto luminance = [](const QColor& colour) {
        auto linear = [](qreal channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    qreal one = luminance(first);
    qreal other = luminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black is 1.05 / 0.05, or 21.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// These repeat colours the QML draws with. The blends expected below are worked out from them, so
// a change to the theme's background or gold has to be made here too.
const QColor background = QColor::fromString("#171419");
const QColor gold = QColor::fromString("#d9a955");

// Every system symbol the window's parts name; the table must draw each of them.
const QStringList partSymbols { "exclamationmark.triangle.fill", "xmark.octagon.fill", "arrow.down.circle.fill",
    "tray.and.arrow.down", "doc.fill", "checkmark.circle.fill", "circle.dotted", "circle", "folder", "doc.text",
    "folder.badge.plus", "arrow.clockwise", "info.circle", "chevron.up", "chevron.down", "ellipsis.circle",
    "play.fill" };

} // namespace

// The shared controls alone on the window's background, each with the look and the behaviour every view
// gets from it.
class ControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;

    // Gives the root item, or null when the fragment does not compile or the window never appears,
    // which is why callers wrap it in QVERIFY. The fragment is placed inside a Column, so several
    // controls can follow one another in it.
    QQuickItem* show(const QByteArray& body)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The window follows the root's size: 360 wide, and as high as the column plus a margin of
        // 20 above and below. A fragment 60 high makes a window of 100.
        m_view->setResizeMode(QQuickView::SizeViewToRootObject);
        m_view->setColor(background);
        QQmlComponent component(m_view->engine());
        // The imports serve the fragments as well: T is there for names such as
        // T.AbstractButton.IconOnly.
        component.setData("import QtQuick\nimport QtQuick.Templates as T\nimport Kelvane\nRectangle { color: Theme.bg; "
                          "width: 360; height: "
                          "column.implicitHeight + 40\nColumn { id: column; x: 20; y: 20; width: 320; spacing: 14\n"
                + body + "\n} }",
            QUrl(QStringLiteral("qrc:/controls_test.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        // A mistake in a fragment shows up here; the log tells what QML objected to, and the null
        // is passed on to the caller.
        if (!root)
            qWarning() << component.errors();
        m_view->setContent(QUrl(), &component, root);
        m_view->show();
        // Pictures and pointer events need a window that is really on screen.
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return root;
    }

    // Searches the whole tree below the root and gives null for an unknown name. The view must
    // already have its content.
    QQuickItem* named(const char* name) const
    {
        return m_view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // A run with a scale factor set, whatever its value, saves under a name of its own, so it does
    // not overwrite the pictures of a plain run.
    void screenshot(const QString& name) const
    {
        QDir().mkpath(QStringLiteral(KELVANE_SCREENSHOT_PATH));
        QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("@2x") : QString();
        QVERIFY(grabLogical(m_view.get()).save(QStringLiteral(KELVANE_SCREENSHOT_PATH "/") + name + suffix + ".png"));
    }

    // The point is in the item's own coordinates and is mapped to the scene, as the picture shows
    // the whole window. Each call takes a new picture, so it sees the state of the moment.
    QColor colourAt(QQuickItem* item, QPointF point) const
    {
        // Grabbing lays the window out first, so the position is read after it.
        QImage picture = grabLogical(m_view.get());
        return pixelAt(picture, item->mapToScene(point));
    }

private slots:
    void editionChips()
    {
        TestBundle bundle;
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        struct Case {
            const char* edition;
            const char* name;
            const char* word;
            const char* colour;
        };
        // The label splits at its last ": ", so "a: b: c" has the name "a: b" and the grade "c".
        // Without one, as in "US 1.53", the grade reads "unknown". The grade "exact" is worded
        // "verified", and a grade that is not recognised keeps its own word in the colour of
        // "partial".
        const Case cases[] = { { "US 1.53: exact", "US 1.53", "verified", "#7bc47f" },
            { "UK 1.1: supported", "UK 1.1", "supported", "#d9a955" },
            { "RU EA: partial", "RU EA", "partial", "#e0a54a" }, { "US 1.53", "US 1.53", "unknown", "#e0a54a" },
            { "a: b: c", "a: b", "c", "#e0a54a" } };
        QByteArray body;
        for (size_t index = 0; index < std::size(cases); ++index)
            body += "EditionChip { objectName: \"chip" + QByteArray::number(index) + "\" }\n";
        QVERIFY(show(body));
        for (size_t index = 0; index < std::size(cases); ++index) {
            QQuickItem* chip = named(("chip" + std::to_string(index)).c_str());
            // The label is a value made in C++, so it is set on the finished chip and not written
            // into the fragment.
            chip->setProperty(
                "label", QVariant::fromValue(launcher.editionLabel(QString::fromUtf8(cases[index].edition))));
        }
        // Events still pending from the new labels are handled before the one picture that serves
        // for all the cases.
        QCoreApplication::processEvents();
        QImage picture = grabLogical(m_view.get());
        for (size_t index = 0; index < std::size(cases); ++index) {
            QQuickItem* chip = named(("chip" + std::to_string(index)).c_str());
            QQuickItem* name = chip->findChild<QQuickItem*>("editionName");
            QQuickItem* grade = chip->findChild<QQuickItem*>("editionGrade");
            QCOMPARE(name->property("text").toString(), QString::fromUtf8(cases[index].name));
            QQuickItem* word = grade->childItems().first();
            QCOMPARE(word->property("text").toString(), QString::fromUtf8(cases[index].word));
            QColor colour = QColor::fromString(cases[index].colour);
            QCOMPARE(word->property("color").value<QColor>(), colour);
            // The capsule: the grade's colour at 15 % over the background, fully round ends.
            QVERIFY(
                near(pixelAt(picture, grade->mapToScene({ 3, grade->height() / 2 })), over(colour, 0.15, background)));
            QCOMPARE(grade->property("radius").toReal(), grade->height() / 2);
        }
        screenshot("edition-chips");
    }

    void cardsWithAndWithoutTitle()
    {
        QVERIFY(show("Card { objectName: \"titled\"; width: parent.width; title: \"mods\"\n"
                     "  PlainLabel { objectName: \"titledContent\"; text: \"Bright Lanterns\" } }\n"
                     "Card { objectName: \"plain\"; width: parent.width\n"
                     "  PlainLabel { objectName: \"plainContent\"; text: \"Looking for the game\" } }"));
        // The title is given in small letters and drawn in capitals. A screen reader must meet the
        // capitals alone, not both spellings.
        QVERIFY(hasAccessibleNode(m_view.get(), QAccessible::StaticText, "MODS"));
        QVERIFY(!hasAccessibleNode(m_view.get(), QAccessible::StaticText, "mods"));
        QQuickItem* titled = named("titled");
        QQuickItem* plain = named("plain");
        QQuickItem* plainContent = named("plainContent");
        // The same padding around the content either way; the title adds its line and the spacing.
        QCOMPARE(plainContent->mapToItem(plain, { 0, 0 }), QPointF(14, 14));
        QCOMPARE(named("titledContent")->mapToItem(titled, { 0, 0 }).x(), 14.0);
        // More than the padding of 14 and the spacing of 10, since the title's own line takes
        // height as well.
        QVERIFY(named("titledContent")->mapToItem(titled, { 0, 0 }).y() > 14 + 10);
        // 14 above and 14 below: a card without a title keeps no empty room for one.
        QCOMPARE(plain->height(), plainContent->height() + 28);
        // Six pixels above the lower edge is inside the padding, so the card's fill is read there
        // and not its text.
        QVERIFY(near(colourAt(plain, { plain->width() / 2, plain->height() - 6 }), QColor::fromString("#221e25")));
        screenshot("cards");
    }

    void buttonsDrawTheirStates()
    {
        QVERIFY(
            show("GoldButton { objectName: \"gold\"; text: \"Install\"; minimumLabelWidth: 110 }\n"
                 "GoldButton { objectName: \"goldOff\"; text: \"Install\"; enabled: false; minimumLabelWidth: 110 }\n"
                 "Row { spacing: 10\n"
                 "  QuietButton { objectName: \"quiet\"; text: \"Saved Games\"; symbol: \"folder\" }\n"
                 "  QuietButton { objectName: \"quietOff\"; text: \"Update\"; enabled: false }\n"
                 "  QuietButton { objectName: \"refresh\"; text: \"Refresh\"; symbol: \"arrow.clockwise\"; "
                 "display: T.AbstractButton.IconOnly; help: \"Refresh\" }\n"
                 "  ArrowButton { objectName: \"arrow\"; text: \"Move up\"; symbol: \"chevron.up\" } }"));
        QQuickItem* on = named("gold");
        QQuickItem* off = named("goldOff");
        QCOMPARE(on->height(), 40.0);
        // The minimum applies to the label and not to the button: 110 with 44 around it makes at
        // least 154.
        QVERIFY(on->width() >= 110 + 44);
        QCOMPARE(named("quiet")->height(), 30.0);
        // Halfway down the left edge, inside the rounded end but clear of the label, so the fill
        // alone is measured.
        QVERIFY(near(colourAt(on, { 4, 20 }), gold));
        // Disabled: the same gold fill at 45 %.
        QVERIFY(near(colourAt(off, { 4, 20 }), over(gold, 0.45, background)));
        QVERIFY(near(colourAt(named("quiet"), { 4, 15 }), over(Qt::white, 0.07, background), 4));
        QQuickItem* arrow = named("arrow");
        // At rest an arrow button has no fill, so the window's background shows through.
        QVERIFY(near(colourAt(arrow, { 1, arrow->height() / 2 }), background));

        // Under the pointer every button answers: the quiet one a shade brighter, the main one a lighter
        // gold, a borderless one with a faint fill of its own. The disabled one does not react.
        struct Hover {
            QQuickItem* button;
            QPointF point;
            QColor colour;
        };
        // The steps are small but can be told apart: the quiet button's red goes from about 39 at
        // rest to about 49 under the pointer.
        const Hover hovers[] = { { named("quiet"), { 4, 15 }, over(Qt::white, 0.11, background) },
            { on, { 4, 20 }, QColor::fromString("#e5b868") },
            { arrow, { 1, arrow->height() / 2 }, over(Qt::white, 0.07, background) },
            { off, { 4, 20 }, over(gold, 0.45, background) } };
        for (const Hover& hover : hovers) {
            QTest::mouseMove(m_view.get(), hover.button->mapToScene(hover.point).toPoint());
            // Tried again until it fits, because the new colour may need further turns of the
            // event loop to appear.
            QTRY_VERIFY(near(colourAt(hover.button, hover.point), hover.colour, 4));
        }
        // The gold ring still stands out around the lighter gold.
        m_view->requestActivate();
        // The ring depends on how focus arrived. With Tab as the reason it is drawn; with the
        // mouse as the reason it would not be.
        on->forceActiveFocus(Qt::TabFocusReason);
        QTest::mouseMove(m_view.get(), on->mapToScene({ 4, 20 }).toPoint());
        QTRY_VERIFY(on->property("visualFocus").toBool());
        screenshot("buttons-hovered");
        // The corner lies outside the column, which starts at 20, so no button is under the
        // pointer any longer.
        QTest::mouseMove(m_view.get(), { 2, 2 });
        QTRY_VERIFY(near(colourAt(named("quiet"), { 4, 15 }), over(Qt::white, 0.07, background), 4));

        // Held down, the main button turns dark gold.
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, on->mapToScene({ 4, 20 }).toPoint());
        QVERIFY(near(colourAt(on, { 4, 20 }), QColor::fromString("#be9042")));
        // Let go again, or the button would still be drawn as held in the last picture.
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, on->mapToScene({ 4, 20 }).toPoint());

        // An icon-only button is named by what it does.
        AccessibleNode refresh = accessibleNode(m_view.get(), QAccessible::Button, "Refresh");
        QCOMPARE(refresh.description, QStringLiteral("Refresh"));
        QVERIFY(accessibleNode(m_view.get(), QAccessible::Button, "Saved Games").interface);
        screenshot("buttons");
    }

    // A button's help is its tooltip, made when the pointer first rests on the button; a disabled button
    // shows it too, where it says why the button cannot be pressed.
    void helpShowsWhereThePointerRests()
    {
        QVERIFY(show("Row { spacing: 10\n"
                     "  QuietButton { objectName: \"refresh\"; text: \"Refresh\"; help: \"Look again\" }\n"
                     "  QuietButton { objectName: \"update\"; text: \"Update\"; enabled: false; "
                     "help: \"No update is offered\" } }"));
        // A tooltip is a QObject child of its button but not one of its visual children, so
        // childItems would miss it. Asking for the class by name avoids the need for Qt's private
        // headers.
        auto tipOf = [](QQuickItem* button) -> QObject* {
            for (QObject* child : button->children())
                if (child->inherits("QQuickToolTip"))
                    return child;
            return nullptr;
        };
        // Nothing has been made before the pointer arrives, so finding a tooltip later proves that
        // the hover made it.
        QVERIFY(!tipOf(named("refresh")));
        for (const auto& [name, help] :
            { std::pair { "refresh", "Look again" }, { "update", "No update is offered" } }) {
            QQuickItem* button = named(name);
            QTest::mouseMove(m_view.get(), button->mapToScene({ 4, 10 }).toPoint());
            QTRY_VERIFY(tipOf(button));
            QObject* tip = tipOf(button);
            QCOMPARE(tip->property("text").toString(), QString::fromUtf8(help));
            // The tooltip exists, with its text, before it is fully open, so this waits
            // separately.
            QTRY_VERIFY(tip->property("opened").toBool());
            // Moving away closes this tooltip before the next button is tried.
            QTest::mouseMove(m_view.get(), { 1, 1 });
            QTRY_VERIFY(!tip->property("visible").toBool());
        }
    }

    void disabledMainLabelStaysReadable()
    {
        // "Playing…" is the footer's only sign that the game runs, so disabled it still reads at 3:1 or
        // more against its faded gold; the label's core is the pixel that differs most from the fill.
        QVERIFY(show("GoldButton { objectName: \"playing\"; text: \"Playing\u2026\"; symbol: \"play.fill\"; "
                     "enabled: false; minimumLabelWidth: 110 }"));
        QQuickItem* button = named("playing");
        QImage picture = grabLogical(m_view.get());
        QColor fill = pixelAt(picture, button->mapToScene({ 4, 20 }));
        QVERIFY(near(fill, over(gold, 0.45, background)));
        // The label is measured where it was really laid out, mapped to the scene like the
        // picture.
        QQuickItem* label = button->property("contentItem").value<QQuickItem*>();
        QRectF area = label->mapRectToScene(label->boundingRect());
        // The loops run over the picture's own pixels, so logical positions are scaled up: at a
        // ratio of 2, a top edge at 20.5 is row 41. Rounding down at the start and up at the end
        // takes in pixels that are only partly covered.
        qreal scale = picture.devicePixelRatio();
        // 1 is the lowest contrast there is, that of the fill against itself. A label that was not
        // drawn would leave it there and fail.
        qreal best = 1;
        for (int y = qFloor(area.top() * scale); y < qCeil(area.bottom() * scale); ++y)
            for (int x = qFloor(area.left() * scale); x < qCeil(area.right() * scale); ++x)
                best = std::max(best, contrast(picture.pixelColor(x, y), fill));
        qInfo("the disabled label reaches %.2f:1", best);
        QVERIFY2(best >= 3, qPrintable(QStringLiteral("the label reaches %1:1").arg(best, 0, 'f', 2)));
        screenshot("button-playing");
    }

    void everyWayOfPressingEndsInOneClick()
    {
        QVERIFY(show("QuietButton { objectName: \"on\"; text: \"Logs\" }\n"
                     "QuietButton { objectName: \"off\"; text: \"Remove\"; enabled: false }"));
        // Signals are named as text because the buttons are known here only as QQuickItem, which
        // has no clicked of its own.
        QSignalSpy on(named("on"), SIGNAL(clicked()));
        QSignalSpy off(named("off"), SIGNAL(clicked()));
        // Both buttons offer the press action and both are asked to perform it, but only the
        // enabled one may answer with a click.
        for (const char* name : { "Logs", "Remove" }) {
            AccessibleNode node = accessibleNode(m_view.get(), QAccessible::Button, name);
            QVERIFY(
                node.interface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            node.interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(on.size(), 1);
        QCOMPARE(off.size(), 0);
        QVERIFY(accessibleNode(m_view.get(), QAccessible::Button, "Remove").state.disabled);
        QVERIFY(!accessibleNode(m_view.get(), QAccessible::Button, "Logs").state.disabled);

        // Keys go to the active window's focused item, so both have to be set before typing. The
        // count goes on from the one accessible press: Return makes it 2, Space 3 and the keypad's
        // Enter 4.
        m_view->requestActivate();
        named("on")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(on.size(), 2);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QCOMPARE(on.size(), 3);
        QTest::keyClick(m_view.get(), Qt::Key_Enter);
        QCOMPARE(on.size(), 4);
        // Tab skips the disabled button.
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QVERIFY(!named("off")->hasActiveFocus());
        QCOMPARE(off.size(), 0);
    }

    void switchToggleActionTellsItsHandler()
    {
        QVERIFY(show("GoldSwitch { objectName: \"on\"; text: \"Bright Lanterns\" }\n"
                     "GoldSwitch { objectName: \"off\"; text: \"Old Roads\"; enabled: false }"));
        // toggled is sent for a change the user makes, not for one that code makes to checked.
        // Counting it shows that a screen reader's action reaches the handler a click would reach.
        QSignalSpy on(named("on"), SIGNAL(toggled()));
        QSignalSpy off(named("off"), SIGNAL(toggled()));
        AccessibleNode node = accessibleNode(m_view.get(), QAccessible::CheckBox, "Bright Lanterns");
        QVERIFY(node.interface);
        node.interface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(on.size(), 1);
        QVERIFY(named("on")->property("checked").toBool());
        QVERIFY(accessibleNode(m_view.get(), QAccessible::CheckBox, "Bright Lanterns").state.checked);
        // Pressing does the same as toggling here, so the switch goes back to off.
        node.interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(on.size(), 2);
        QVERIFY(!named("on")->property("checked").toBool());

        AccessibleNode disabled = accessibleNode(m_view.get(), QAccessible::CheckBox, "Old Roads");
        // The disabled switch takes the request without changing or telling its handler.
        disabled.interface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(off.size(), 0);
        QVERIFY(!named("off")->property("checked").toBool());

        // A click toggles once, as the keyboard does.
        QQuickItem* item = named("on");
        // The switch starts off and has been toggled twice, so it is off again here. This click
        // turns it on, Space turns it off and Return turns it on, five in all, and it ends
        // checked.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, item->mapToScene({ 8, 9 }).toPoint());
        QCOMPARE(on.size(), 3);
        QVERIFY(item->property("checked").toBool());
        item->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QCOMPARE(on.size(), 4);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(on.size(), 5);
        QVERIFY(item->property("checked").toBool());
        // Clicked, the switch has focus without the ring; reached by Tab, it shows the ring.
        QVERIFY(!item->property("visualFocus").toBool());
        // Focus is taken off the switch first, so that Tab really moves to it and gives it focus
        // anew.
        m_view->rootObject()->forceActiveFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QVERIFY(item->hasActiveFocus());
        QVERIFY(item->property("visualFocus").toBool());
        screenshot("switches");
    }

    void everySymbolHasAGlyph()
    {
        // The names the views use, read from their sources, and those the window's parts name.
        QStringList names = partSymbols;
        int used = 0;
        // Catches plain settings such as symbol: "folder". The lookbehind turns away longer names
        // like icon.name, and the small letters and dots leave out ordinary text such as "Saved
        // Games". A name picked by an expression, as in symbol: open ? "a" : "b", is not caught,
        // so it has to be listed in partSymbols.
        QRegularExpression use(QStringLiteral("(?<![.\\w])(?:name|icon|symbol):\\s*\"([a-z][a-z.]*)\""));
        QDirIterator sources(
            QStringLiteral(KELVANE_UI_SOURCE_PATH), { "*.qml" }, QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const auto& match : use.globalMatch(QString::fromUtf8(file.readAll()))) {
                ++used;
                if (!names.contains(match.captured(1)))
                    names << match.captured(1);
            }
        }
        // Fewer matches would mean that the folder or the pattern no longer fits the sources, and
        // that little more than the fixed list was being tested.
        QVERIFY(used >= 3);

        // Loaded straight from the bundle's file, so what it can draw does not depend on the fonts
        // installed.
        QRawFont font(QStringLiteral(KELVANE_BUNDLE_PATH "/Contents/Resources/fonts/KelvaneSymbols.ttf"), 16);
        QVERIFY(font.isValid());
        QByteArray body;
        // Symbols are numbered by their place in the list, so a failure can be traced back to
        // names[index].
        for (int index = 0; index < names.size(); ++index)
            body += "Symbol { objectName: \"symbol" + QByteArray::number(index) + "\"; name: \"" + names[index].toUtf8()
                + "\" }\n";
        QVERIFY(show(body));
        for (int index = 0; index < names.size(); ++index) {
            QString glyph = named(("symbol" + std::to_string(index)).c_str())->property("glyph").toString();
            // An empty glyph means the table lacks the name. Exactly one unit also rules out a
            // surrogate pair, so at(0) is the whole character.
            QVERIFY2(glyph.size() == 1, qPrintable(names[index]));
            QVERIFY2(font.supportsCharacter(glyph.at(0)), qPrintable(names[index]));
        }
        // And they are drawn from that file, even where the desktop has the whole icon font installed (as
        // the test machines do): a font of the same family there would win the match.
        QRawFont drawn = QRawFont::fromFont(named("symbol0")->property("font").value<QFont>());
        QCOMPARE(drawn.familyName(), font.familyName());
        // Two fonts can share a family name, so the maxp tables are compared too. That table holds
        // the number of glyphs, which differs between a small selection and a whole icon font.
        QCOMPARE(drawn.fontTable("maxp"), font.fontTable("maxp"));
    }
};

KELVANE_UI_TEST_MAIN(ControlsTest)
#include "controls_test.moc"
