// The floor for the window's start: QGuiApplication and one 600×500 Qt Quick window holding one text.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { width: 600; height: 500; visible: true; title: \"bare\"\n"
                    "Text { anchors.centerIn: parent; text: \"Hello\"; font.pixelSize: 20 } }");
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
