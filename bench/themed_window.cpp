// A window built like ours with stock parts (a gradient header, cards, restyled Basic controls, a dashed
// frame drawn with Shapes, a list of twenty rows), its QML compiled into the program: what a window of
// this kind costs when nothing in it is wasteful.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Themed/Main.qml")));
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
