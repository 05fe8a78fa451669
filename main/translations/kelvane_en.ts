<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>kelvane::ModListModel</name>
        <message numerus="yes">
            <source>overridden: %n file(s)</source>
            <extracomment>how many of the mod's files another mod replaces</extracomment>
            <translation>
                <numerusform>overridden: %n file</numerusform>
                <numerusform>overridden: %n files</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>kelvane::Launcher</name>
        <message numerus="yes">
            <source>%n file(s) of %1 are not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/%1</source>
            <extracomment>%1 is a mod's name</extracomment>
            <translation>
                <numerusform>%n file of %1 is not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/%1</numerusform>
                <numerusform>%n files of %1 are not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/%1</numerusform>
            </translation>
        </message>
    </context>
</TS>
