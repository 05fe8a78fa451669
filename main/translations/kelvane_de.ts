<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Banner</name>
    <message>
        <source>Less</source>
        <extracomment>shows the message on one line again</extracomment>
        <translation>Weniger</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>shows the whole message</extracomment>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Report</source>
        <extracomment>opens the page where the problem is reported</extracomment>
        <translation>Melden</translation>
    </message>
    <message>
        <source>Show less</source>
        <translation>Weniger anzeigen</translation>
    </message>
    <message>
        <source>Show the whole message</source>
        <translation>Ganze Meldung anzeigen</translation>
    </message>
</context>
<context>
    <name>DialogLayer</name>
    <message>
        <source>Default button</source>
        <translation>Standardschaltfläche</translation>
    </message>
</context>
<context>
    <name>Footer</name>
    <message>
        <source>More</source>
        <extracomment>the menu button of the bottom row</extracomment>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>InstalledCard</name>
    <message>
        <source>Game</source>
        <extracomment>card title</extracomment>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Installed</source>
        <extracomment>the game is installed</extracomment>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Saved Games</source>
        <translation>Spielstände</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>Drop other game files here to reinstall</source>
        <translation>Zieh andere Spieldateien hierher, um das Spiel neu zu installieren</translation>
    </message>
    <message>
        <source>Mods</source>
        <extracomment>card title</extracomment>
        <translation>Mods</translation>
    </message>
    <message>
        <source>No mods yet. Put a mod&apos;s folder into the Mods folder; it shows up here to switch on and off.</source>
        <translation>Noch keine Mods. Leg den Ordner einer Mod in den Mods-Ordner – sie erscheint dann hier und lässt sich ein- und ausschalten.</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Beheben</translation>
    </message>
    <message>
        <source>Open Mods Folder</source>
        <translation>Mods-Ordner öffnen</translation>
    </message>
    <message>
        <source>Add Mod…</source>
        <translation>Mod hinzufügen …</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>reads the Mods folder again</extracomment>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Lower in the list wins</source>
        <extracomment>which mod&apos;s files the game uses when two mods hold the same file</extracomment>
        <translation>Weiter unten in der Liste hat Vorrang</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Kelvane Launcher</source>
        <extracomment>the application&apos;s name</extracomment>
        <translation>Kelvane Launcher</translation>
    </message>
</context>
<context>
    <name>ModFilter</name>
    <message>
        <source>Filter mods by name</source>
        <translation>Mods nach Namen filtern</translation>
    </message>
</context>
<context>
    <name>ModList</name>
    <message>
        <source>Mods</source>
        <translation>Mods</translation>
    </message>
</context>
<context>
    <name>ModRow</name>
    <message>
        <source>folder missing</source>
        <translation>Ordner fehlt</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>a row&apos;s place in the list, as in &quot;2 of 3&quot;</extracomment>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>ModSetsButton</name>
    <message>
        <source>Mod Sets</source>
        <translation>Mod-Sets</translation>
    </message>
    <message>
        <source>Save Current Set…</source>
        <translation>Aktuelles Set speichern …</translation>
    </message>
    <message>
        <source>Save the switched-on mods in their order under a name</source>
        <translation>Speichert die eingeschalteten Mods samt ihrer Reihenfolge unter einem Namen</translation>
    </message>
    <message>
        <source>Switch on exactly the mods of this set</source>
        <translation>Schaltet genau die Mods dieses Sets ein</translation>
    </message>
    <message>
        <source>Delete “%1”…</source>
        <translation>„%1“ löschen …</translation>
    </message>
    <message>
        <source>Move this set to the Trash</source>
        <translation>Verschiebt dieses Set in den Papierkorb</translation>
    </message>
</context>
<context>
    <name>SetupCard</name>
    <message>
        <source>Drop your copy of the game here</source>
        <translation>Zieh deine Kopie des Spiels hierher</translation>
    </message>
    <message>
        <source>Installed game folder, CD, disc image (.iso, .bin/.cue, .mdf), installer or .zip</source>
        <translation>Ordner des installierten Spiels, CD, Abbild (.iso, .bin/.cue, .mdf), Installationsprogramm oder .zip</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>empties the list of chosen files</extracomment>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Supported: US 1.53 (exact) · UK 1.1 · Russian EA release. Game data is copied from your own copy; nothing of the game is included.</source>
        <extracomment>edition names such as US 1.53 stay as they are</extracomment>
        <translation>Unterstützt: US 1.53 (exakt) · UK 1.1 · russische EA-Ausgabe. Die Spieldaten werden aus deiner eigenen Kopie übernommen; vom Spiel selbst ist nichts enthalten.</translation>
    </message>
</context>
<context>
    <name>SetupPhases</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>SlotModsControl</name>
    <message>
        <source>Use the Mods of a Slot</source>
        <translation>Mods eines Speicherplatzes verwenden</translation>
    </message>
</context>
<context>
    <name>StartMapPicker</name>
    <message>
        <source>Start map</source>
        <translation>Startkarte</translation>
    </message>
</context>
<context>
    <name>UpdateBar</name>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Wird aktualisiert</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>installs the offered release of the launcher</extracomment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Neuerungen</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
</context>
<context>
    <name>kelvane::Launcher</name>
    <message>
        <source>Open Saved Games Folder</source>
        <translation>Ordner mit Spielständen öffnen</translation>
    </message>
    <message>
        <source>Open Logs</source>
        <translation>Protokolle öffnen</translation>
    </message>
    <message>
        <source>Reset Settings…</source>
        <translation>Einstellungen zurücksetzen …</translation>
    </message>
    <message>
        <source>Reset Gamepad Bindings…</source>
        <translation>Gamepad-Belegung zurücksetzen …</translation>
    </message>
    <message>
        <source>Remove Game…</source>
        <translation>Spiel entfernen …</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>About Kelvane Launcher</source>
        <translation>Über Kelvane Launcher</translation>
    </message>
    <message>
        <source>Install Again</source>
        <translation>Erneut installieren</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Playing…</source>
        <translation>Spiel läuft …</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Add more…</source>
        <translation>Weitere hinzufügen …</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Wird installiert …</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Spiel läuft</translation>
    </message>
    <message>
        <source>Ready to play</source>
        <translation>Bereit zum Spielen</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>Kelvane %1 is available</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Kelvane %1 ist verfügbar</translation>
    </message>
    <message>
        <source>Quit the game first</source>
        <translation>Beende zuerst das Spiel</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>geprüft</translation>
    </message>
    <message>
        <source>supported</source>
        <translation>unterstützt</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Looking for the game</source>
        <translation>Spiel wird gesucht</translation>
    </message>
    <message>
        <source>Unpacking</source>
        <translation>Wird entpackt</translation>
    </message>
    <message>
        <source>Checking the game files</source>
        <translation>Spieldateien werden geprüft</translation>
    </message>
    <message>
        <source>Copying game data</source>
        <translation>Spieldaten werden kopiert</translation>
    </message>
    <message>
        <source>Move Kelvane Launcher to the Applications folder, open it from there and try again.</source>
        <translation>Verschieb Kelvane Launcher in den Ordner „Programme“, öffne ihn dort und versuch es noch einmal.</translation>
    </message>
    <message>
        <source>The installed game folder, the game CD or its image (.iso, .bin/.cue, .mdf), its installer, or a .zip of the game</source>
        <translation>Der Ordner des installierten Spiels, die Spiel-CD oder ihr Abbild (.iso, .bin/.cue, .mdf), das Installationsprogramm oder eine .zip-Datei des Spiels</translation>
    </message>
    <message>
        <source>The setup stopped unexpectedly (code %1).</source>
        <translation>Die Installation wurde unerwartet beendet (Code %1).</translation>
    </message>
    <message>
        <source>Reset settings?</source>
        <translation>Einstellungen zurücksetzen?</translation>
    </message>
    <message>
        <source>Video, sound and control settings go back to the game&apos;s defaults. Saved games are kept.</source>
        <translation>Grafik-, Sound- und Steuerungseinstellungen werden auf die Standardwerte des Spiels zurückgesetzt. Spielstände bleiben erhalten.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Could not reset settings: %1: %2</source>
        <translation>Die Einstellungen konnten nicht zurückgesetzt werden: %1: %2</translation>
    </message>
    <message>
        <source>Settings reset.</source>
        <translation>Einstellungen zurückgesetzt.</translation>
    </message>
    <message>
        <source>Reset gamepad bindings?</source>
        <translation>Gamepad-Belegung zurücksetzen?</translation>
    </message>
    <message>
        <source>The gamepad buttons and the left stick go back to their default actions. Keyboard and mouse bindings and all other settings are kept.</source>
        <translation>Die Gamepad-Tasten und der linke Stick bekommen wieder ihre Standardaktionen. Tastatur- und Mausbelegung sowie alle anderen Einstellungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Could not reset the gamepad bindings: a settings file could not be rewritten.</source>
        <translation>Die Gamepad-Belegung konnte nicht zurückgesetzt werden: Eine Einstellungsdatei ließ sich nicht neu schreiben.</translation>
    </message>
    <message>
        <source>Gamepad bindings reset.</source>
        <translation>Gamepad-Belegung zurückgesetzt.</translation>
    </message>
    <message>
        <source>Remove game?</source>
        <translation>Spiel entfernen?</translation>
    </message>
    <message>
        <source>The installed game copy in %1 is moved to the Trash. Saved games, settings and mods are kept. Your own game files are not touched.</source>
        <translation>Die installierte Kopie des Spiels in %1 wird in den Papierkorb verschoben. Spielstände, Einstellungen und Mods bleiben erhalten. Deine eigenen Spieldateien werden nicht angerührt.</translation>
    </message>
    <message>
        <source>Also delete saved games, settings and mods</source>
        <translation>Auch Spielstände, Einstellungen und Mods löschen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Could not remove the game: %1</source>
        <extracomment>%1 is the reason</extracomment>
        <translation>Das Spiel konnte nicht entfernt werden: %1</translation>
    </message>
    <message>
        <source>Game removed, with its saved games, settings and mods.</source>
        <translation>Spiel entfernt, samt Spielständen, Einstellungen und Mods.</translation>
    </message>
    <message>
        <source>Game removed; saved games, settings and mods kept in %1.</source>
        <translation>Spiel entfernt; Spielstände, Einstellungen und Mods bleiben in %1 erhalten.</translation>
    </message>
    <message>
        <source>Could not add %1: it is not a file on this computer.</source>
        <translation>%1 konnte nicht hinzugefügt werden: Das ist keine Datei auf diesem Computer.</translation>
    </message>
    <message>
        <source>A mod&apos;s %1 archive</source>
        <translation>Archiv einer Mod (%1)</translation>
    </message>
    <message>
        <source>Could not fix %1: %2: %3.</source>
        <translation>%1 konnte nicht behoben werden: %2: %3.</translation>
    </message>
    <message>
        <source>Could not save the mod list: %1</source>
        <translation>Die Mod-Liste konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The launch log could not be written: %1.</source>
        <translation>Das Startprotokoll konnte nicht geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>Could not open %1: no application opens folders.</source>
        <translation>%1 konnte nicht geöffnet werden: Keine Anwendung öffnet Ordner.</translation>
    </message>
    <message>
        <source>Could not open %1: no application opens web links.</source>
        <translation>%1 konnte nicht geöffnet werden: Keine Anwendung öffnet Weblinks.</translation>
    </message>
    <message>
        <source>Unpack a mod&apos;s %1 archive into the Mods folder</source>
        <translation>Archiv einer Mod (%1) in den Mods-Ordner entpacken</translation>
    </message>
    <message>
        <source>Move the folders inside %1 up into the mod</source>
        <translation>Die Ordner in %1 eine Ebene höher in die Mod verschieben</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Downloading Kelvane %1…</source>
        <translation>Kelvane %1 wird heruntergeladen …</translation>
    </message>
    <message>
        <source>Verifying…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>This update can&apos;t be verified automatically. Download it from the release page.</source>
        <translation>Dieses Update lässt sich nicht automatisch prüfen. Lade es von der Release-Seite herunter.</translation>
    </message>
    <message>
        <source>Kelvane Launcher %1 is up to date.</source>
        <translation>Kelvane Launcher %1 ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Could not check for updates.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Could not update: this Launcher is not running from its application bundle.</source>
        <translation>Aktualisieren nicht möglich: Dieser Launcher läuft nicht aus seinem App-Bundle.</translation>
    </message>
    <message>
        <source>Could not update: no temporary folder.</source>
        <translation>Aktualisieren nicht möglich: Kein temporärer Ordner.</translation>
    </message>
    <message>
        <source>Could not update: %1</source>
        <translation>Aktualisieren nicht möglich: %1</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <extracomment>%1 is the reason</extracomment>
        <translation>Download fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the transfer stopped unexpectedly</source>
        <extracomment>The reason in &quot;Download failed: %1&quot; when the download&apos;s helper ended without finishing</extracomment>
        <translation>die Übertragung brach unerwartet ab</translation>
    </message>
    <message>
        <source>The answer is larger than %1 MiB</source>
        <translation>Die Antwort ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>The Trash folder %1 cannot be used.</source>
        <translation>Der Papierkorb-Ordner %1 kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The game stopped with an error (code %1): %2 See the log: %3</source>
        <extracomment>%2 is the engine&apos;s own line, %3 where the log is</extracomment>
        <translation>Das Spiel wurde mit einem Fehler beendet (Code %1): %2 Siehe Protokoll: %3</translation>
    </message>
    <message>
        <source>The game stopped with an error (code %1). See the log: %2</source>
        <extracomment>%2 is where the log is</extracomment>
        <translation>Das Spiel wurde mit einem Fehler beendet (Code %1). Siehe Protokoll: %2</translation>
    </message>
    <message>
        <source>More → Open Logs.</source>
        <extracomment>the menu path to the logs, as the menu names it</extracomment>
        <translation>Mehr → Protokolle öffnen.</translation>
    </message>
    <message>
        <source>The mod %1 is on, but its folder is gone. Turn off %1 or put its folder back into Mods.</source>
        <extracomment>%1 is a mod&apos;s name</extracomment>
        <translation>Die Mod %1 ist eingeschaltet, aber ihr Ordner fehlt. Schalte %1 aus oder leg den Ordner wieder in Mods.</translation>
    </message>
    <message>
        <source>The mods %1 are on, but their folders are gone. Turn off %1 or put their folders back into Mods.</source>
        <extracomment>%1 lists the mods&apos; names</extracomment>
        <translation>Die Mods %1 sind eingeschaltet, aber ihre Ordner fehlen. Schalte %1 aus oder leg die Ordner wieder in Mods.</translation>
    </message>
    <message>
        <source>Slot %1 was saved with other mods: loading it restarts its level with the progress you had when you entered it.</source>
        <extracomment>%1 is a slot&apos;s number</extracomment>
        <translation>Speicherplatz %1 wurde mit anderen Mods gespeichert: Beim Laden beginnt sein Level von vorn, mit dem Fortschritt, den du beim Betreten hattest.</translation>
    </message>
    <message>
        <source>Slots %1 were saved with other mods: loading them restarts their level with the progress you had when you entered it.</source>
        <extracomment>%1 lists slot numbers</extracomment>
        <translation>Die Speicherplätze %1 wurden mit anderen Mods gespeichert: Beim Laden beginnt ihr Level von vorn, mit dem Fortschritt, den du beim Betreten hattest.</translation>
    </message>
    <message>
        <source>Slot %1 was saved by an older version: it does not load while mods are on.</source>
        <translation>Speicherplatz %1 wurde von einer älteren Version gespeichert: Er lässt sich nicht laden, solange Mods eingeschaltet sind.</translation>
    </message>
    <message>
        <source>Slots %1 were saved by an older version: they do not load while mods are on.</source>
        <translation>Die Speicherplätze %1 wurden von einer älteren Version gespeichert: Sie lassen sich nicht laden, solange Mods eingeschaltet sind.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>the last two items of a list</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <extracomment>the last two items of a list of choices</extracomment>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Kelvane runs %1 (PC, 2001) from your own copy of the game. No game files are included. Game data: %2</source>
        <extracomment>%1 is the game&apos;s title, untranslated; %2 a folder</extracomment>
        <translation>Kelvane startet %1 (PC, 2001) aus deiner eigenen Kopie des Spiels. Es sind keine Spieldateien enthalten. Spieldaten: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of %1 are not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/%1</source>
        <extracomment>%1 is a mod&apos;s name</extracomment>
        <translation>
            <numerusform>%n Datei von %1 liegt nicht in einem Spielordner (System, Maps, …): Entpacke die Mod so, dass diese Ordner direkt in Mods/%1 liegen</numerusform>
            <numerusform>%n Dateien von %1 liegen nicht in einem Spielordner (System, Maps, …): Entpacke die Mod so, dass diese Ordner direkt in Mods/%1 liegen</numerusform>
        </translation>
    </message>
    <message>
        <source>The installed game copy in %1 is moved to the Trash, with your saved games, settings and mods. Your own game files are not touched.</source>
        <translation>Die installierte Kopie des Spiels in %1 wird in den Papierkorb verschoben, zusammen mit deinen Spielständen, Einstellungen und Mods. Deine eigenen Spieldateien bleiben unberührt.</translation>
    </message>
    <message>
        <source>Go Back to the Mods That Last Worked</source>
        <translation>Zu den zuletzt funktionierenden Mods zurückkehren</translation>
    </message>
    <message>
        <source>Use Its Mods</source>
        <translation>Seine Mods verwenden</translation>
    </message>
    <message>
        <source>Use the Mods of Slot %1</source>
        <translation>Mods von Speicherplatz %1 verwenden</translation>
    </message>
    <message>
        <source>Switch every mod off, as slot %1 was saved without mods</source>
        <translation>Alle Mods ausschalten, da Speicherplatz %1 ohne Mods gespeichert wurde</translation>
    </message>
    <message>
        <source>Switch on exactly the mods slot %1 was saved with</source>
        <translation>Genau die Mods einschalten, mit denen Speicherplatz %1 gespeichert wurde</translation>
    </message>
    <message>
        <source>Could not record the mods that worked: %1.</source>
        <translation>Die funktionierenden Mods konnten nicht vermerkt werden: %1.</translation>
    </message>
    <message>
        <source>Slot %1 cannot be read.</source>
        <translation>Speicherplatz %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Slot %1 needs mods that are not in the Mods folder: %2.</source>
        <translation>Speicherplatz %1 braucht Mods, die nicht im Mods-Ordner sind: %2.</translation>
    </message>
    <message>
        <source>Slot %1 has no save.</source>
        <translation>Speicherplatz %1 enthält keinen Spielstand.</translation>
    </message>
    <message>
        <source>The set that last worked needs mods that are not in the Mods folder: %1.</source>
        <translation>Das zuletzt funktionierende Set braucht Mods, die nicht im Mods-Ordner sind: %1.</translation>
    </message>
    <message>
        <source>The set %1 is on without the mods that are not in the Mods folder: %2.</source>
        <translation>Das Set %1 ist eingeschaltet, ohne die Mods, die nicht im Mods-Ordner sind: %2.</translation>
    </message>
    <message>
        <source>Could not delete the set %1: %2.</source>
        <translation>Das Set %1 konnte nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>Save Current Set</source>
        <translation>Aktuelles Set speichern</translation>
    </message>
    <message>
        <source>The switched-on mods are saved in their order, to switch on again in one step.</source>
        <translation>Die eingeschalteten Mods werden in ihrer Reihenfolge gespeichert, um sie später in einem Schritt wieder einzuschalten.</translation>
    </message>
    <message>
        <source>Set name</source>
        <translation>Name des Sets</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Replace the set “%1”?</source>
        <translation>Set „%1“ ersetzen?</translation>
    </message>
    <message>
        <source>A set of this name is saved already. Replacing it keeps the switched-on mods in its place.</source>
        <translation>Ein Set mit diesem Namen ist schon gespeichert. Beim Ersetzen treten die eingeschalteten Mods an seine Stelle.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Delete the set “%1”?</source>
        <translation>Set „%1“ löschen?</translation>
    </message>
    <message>
        <source>The set is moved to the Trash. Its mods stay in the Mods folder.</source>
        <translation>Das Set wird in den Papierkorb verschoben. Seine Mods bleiben im Mods-Ordner.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Could not save the launcher&apos;s settings in %1: %2.</source>
        <translation>Die Einstellungen des Launchers konnten nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Could not save the launcher&apos;s settings.</source>
        <translation>Die Einstellungen des Launchers konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available from your package manager.</source>
        <translation>Kelvane %1 ist über deine Paketverwaltung erhältlich.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available — install it again to update.</source>
        <translation>Kelvane %1 ist verfügbar – installiere es erneut, um zu aktualisieren.</translation>
    </message>
    <message>
        <source>What&apos;s New in Kelvane %1</source>
        <translation>Neu in Kelvane %1</translation>
    </message>
    <message>
        <source>This release comes without notes.</source>
        <translation>Zu diesem Release gibt es keine Hinweise.</translation>
    </message>
    <message>
        <source>Kelvane Launcher</source>
        <translation>Kelvane Launcher</translation>
    </message>
    <message>
        <source>Could not add %1: %2.</source>
        <translation>%1 konnte nicht hinzugefügt werden: %2.</translation>
    </message>
    <message>
        <source>A set needs a name.</source>
        <translation>Ein Set braucht einen Namen.</translation>
    </message>
    <message>
        <source>A set&apos;s name must be UTF-8 text.</source>
        <translation>Der Name eines Sets muss UTF-8-Text sein.</translation>
    </message>
    <message>
        <source>Could not save the set %1: %2.</source>
        <translation>Das Set %1 konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>There is no set named %1.</source>
        <translation>Es gibt kein Set namens %1.</translation>
    </message>
    <message>
        <source>The downloaded file is not an Kelvane Launcher.</source>
        <translation>Die heruntergeladene Datei ist kein Kelvane Launcher.</translation>
    </message>
    <message>
        <source>This Launcher&apos;s update key is invalid.</source>
        <translation>Der Update-Schlüssel dieses Launchers ist ungültig.</translation>
    </message>
    <message>
        <source>The download is not signed by Kelvane, so it was not installed.</source>
        <translation>Der Download ist nicht von Kelvane signiert und wurde daher nicht installiert.</translation>
    </message>
    <message>
        <source>The downloaded Launcher is not version %1.</source>
        <translation>Der heruntergeladene Launcher ist nicht Version %1.</translation>
    </message>
    <message>
        <source>The downloaded Launcher&apos;s code signature is broken.</source>
        <translation>Die Codesignatur des heruntergeladenen Launchers ist beschädigt.</translation>
    </message>
    <message>
        <source>Check for Updates Automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Game (normal start)</source>
        <translation>Spiel (normaler Start)</translation>
    </message>
</context>
<context>
    <name>kelvane::ModListModel</name>
    <message>
        <source>Overridden by %1</source>
        <extracomment>%1 lists the mods whose files win</extracomment>
        <translation>Überschrieben von %1</translation>
    </message>
    <message numerus="yes">
        <source>overridden: %n file(s)</source>
        <extracomment>how many of the mod&apos;s files another mod replaces</extracomment>
        <translation>
            <numerusform>überschrieben: %n Datei</numerusform>
            <numerusform>überschrieben: %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation>%1 nach oben schieben</translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation>%1 nach unten schieben</translation>
    </message>
</context>
<context>
    <name>kelvane::QtPlatformServices</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>The file chooser could not be opened.</source>
        <translation>Die Dateiauswahl konnte nicht geöffnet werden.</translation>
    </message>
</context>
</TS>
