<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Banner</name>
    <message>
        <source>Less</source>
        <extracomment>shows the message on one line again</extracomment>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>shows the whole message</extracomment>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Report</source>
        <extracomment>opens the page where the problem is reported</extracomment>
        <translation>Сообщить</translation>
    </message>
    <message>
        <source>Show less</source>
        <translation>Свернуть сообщение</translation>
    </message>
    <message>
        <source>Show the whole message</source>
        <translation>Показать сообщение целиком</translation>
    </message>
</context>
<context>
    <name>DialogLayer</name>
    <message>
        <source>Default button</source>
        <translation>Кнопка по умолчанию</translation>
    </message>
</context>
<context>
    <name>Footer</name>
    <message>
        <source>More</source>
        <extracomment>the menu button of the bottom row</extracomment>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>InstalledCard</name>
    <message>
        <source>Game</source>
        <extracomment>card title</extracomment>
        <translation>Игра</translation>
    </message>
    <message>
        <source>Installed</source>
        <extracomment>the game is installed</extracomment>
        <translation>Установлена</translation>
    </message>
    <message>
        <source>Saved Games</source>
        <translation>Сохранения</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Журналы</translation>
    </message>
    <message>
        <source>Drop other game files here to reinstall</source>
        <translation>Перетащите сюда другие файлы игры, чтобы установить её заново</translation>
    </message>
    <message>
        <source>Mods</source>
        <extracomment>card title</extracomment>
        <translation>Моды</translation>
    </message>
    <message>
        <source>No mods yet. Put a mod&apos;s folder into the Mods folder; it shows up here to switch on and off.</source>
        <translation>Модов пока нет. Положите папку мода в папку Mods — он появится здесь, и его можно будет включать и выключать.</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Исправить</translation>
    </message>
    <message>
        <source>Open Mods Folder</source>
        <translation>Открыть папку Mods</translation>
    </message>
    <message>
        <source>Add Mod…</source>
        <translation>Добавить мод…</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>reads the Mods folder again</extracomment>
        <translation>Обновить список</translation>
    </message>
    <message>
        <source>Lower in the list wins</source>
        <extracomment>which mod&apos;s files the game uses when two mods hold the same file</extracomment>
        <translation>Ниже в списке — выше приоритет</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Kelvane Launcher</source>
        <extracomment>the application&apos;s name</extracomment>
        <translation>Лаунчер Kelvane</translation>
    </message>
</context>
<context>
    <name>ModFilter</name>
    <message>
        <source>Filter mods by name</source>
        <translation>Фильтр модов по названию</translation>
    </message>
</context>
<context>
    <name>ModList</name>
    <message>
        <source>Mods</source>
        <translation>Моды</translation>
    </message>
</context>
<context>
    <name>ModRow</name>
    <message>
        <source>folder missing</source>
        <translation>папки нет</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>a row&apos;s place in the list, as in &quot;2 of 3&quot;</extracomment>
        <translation>%1 из %2</translation>
    </message>
</context>
<context>
    <name>ModSetsButton</name>
    <message>
        <source>Mod Sets</source>
        <translation>Наборы модов</translation>
    </message>
    <message>
        <source>Save Current Set…</source>
        <translation>Сохранить текущий набор…</translation>
    </message>
    <message>
        <source>Save the switched-on mods in their order under a name</source>
        <translation>Сохранить включённые моды вместе с их порядком под выбранным названием</translation>
    </message>
    <message>
        <source>Switch on exactly the mods of this set</source>
        <translation>Включить только моды этого набора</translation>
    </message>
    <message>
        <source>Delete “%1”…</source>
        <translation>Удалить «%1»…</translation>
    </message>
    <message>
        <source>Move this set to the Trash</source>
        <translation>Переместить этот набор в Корзину</translation>
    </message>
</context>
<context>
    <name>SetupCard</name>
    <message>
        <source>Drop your copy of the game here</source>
        <translation>Перетащите сюда свою копию игры</translation>
    </message>
    <message>
        <source>Installed game folder, CD, disc image (.iso, .bin/.cue, .mdf), installer or .zip</source>
        <translation>Папка установленной игры, компакт-диск, образ диска (.iso, .bin/.cue, .mdf), установщик или .zip</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>empties the list of chosen files</extracomment>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Supported: US 1.53 (exact) · UK 1.1 · Russian EA release. Game data is copied from your own copy; nothing of the game is included.</source>
        <extracomment>edition names such as US 1.53 stay as they are</extracomment>
        <translation>Поддерживаются: US 1.53 (точно) · UK 1.1 · русское издание EA. Данные игры копируются с вашей собственной копии; самой игры в комплекте нет.</translation>
    </message>
</context>
<context>
    <name>SetupPhases</name>
    <message>
        <source>Progress</source>
        <translation>Ход установки</translation>
    </message>
</context>
<context>
    <name>SlotModsControl</name>
    <message>
        <source>Use the Mods of a Slot</source>
        <translation>Использовать моды ячейки</translation>
    </message>
</context>
<context>
    <name>StartMapPicker</name>
    <message>
        <source>Start map</source>
        <translation>Стартовая карта</translation>
    </message>
</context>
<context>
    <name>UpdateBar</name>
    <message>
        <source>Downloading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>installs the offered release of the launcher</extracomment>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Что нового</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Пропустить эту версию</translation>
    </message>
</context>
<context>
    <name>kelvane::Launcher</name>
    <message>
        <source>Open Saved Games Folder</source>
        <translation>Открыть папку сохранений</translation>
    </message>
    <message>
        <source>Open Logs</source>
        <translation>Открыть журналы</translation>
    </message>
    <message>
        <source>Reset Settings…</source>
        <translation>Сбросить настройки…</translation>
    </message>
    <message>
        <source>Reset Gamepad Bindings…</source>
        <translation>Сбросить назначения геймпада…</translation>
    </message>
    <message>
        <source>Remove Game…</source>
        <translation>Удалить игру…</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>About Kelvane Launcher</source>
        <translation>О лаунчере Kelvane</translation>
    </message>
    <message>
        <source>Install Again</source>
        <translation>Установить заново</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Playing…</source>
        <translation>Идёт игра…</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>Add more…</source>
        <translation>Добавить ещё…</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Выбрать…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Установка…</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Идёт игра</translation>
    </message>
    <message>
        <source>Ready to play</source>
        <translation>Можно играть</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Не установлена</translation>
    </message>
    <message>
        <source>Kelvane %1 is available</source>
        <extracomment>%1 is a version number</extracomment>
        <translation>Доступна версия Kelvane %1</translation>
    </message>
    <message>
        <source>Quit the game first</source>
        <translation>Сначала закройте игру</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>проверено</translation>
    </message>
    <message>
        <source>supported</source>
        <translation>поддерживается</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>Looking for the game</source>
        <translation>Поиск игры</translation>
    </message>
    <message>
        <source>Unpacking</source>
        <translation>Распаковка</translation>
    </message>
    <message>
        <source>Checking the game files</source>
        <translation>Проверка файлов игры</translation>
    </message>
    <message>
        <source>Copying game data</source>
        <translation>Копирование данных игры</translation>
    </message>
    <message>
        <source>Move Kelvane Launcher to the Applications folder, open it from there and try again.</source>
        <translation>Переместите лаунчер Kelvane в папку «Программы», откройте его оттуда и попробуйте снова.</translation>
    </message>
    <message>
        <source>The installed game folder, the game CD or its image (.iso, .bin/.cue, .mdf), its installer, or a .zip of the game</source>
        <translation>Папка установленной игры, компакт-диск игры или его образ (.iso, .bin/.cue, .mdf), её установщик или .zip с игрой</translation>
    </message>
    <message>
        <source>The setup stopped unexpectedly (code %1).</source>
        <translation>Установка неожиданно прервалась (код %1).</translation>
    </message>
    <message>
        <source>Reset settings?</source>
        <translation>Сбросить настройки?</translation>
    </message>
    <message>
        <source>Video, sound and control settings go back to the game&apos;s defaults. Saved games are kept.</source>
        <translation>Настройки графики, звука и управления вернутся к стандартным значениям игры. Сохранения останутся.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Could not reset settings: %1: %2</source>
        <translation>Не удалось сбросить настройки: %1: %2</translation>
    </message>
    <message>
        <source>Settings reset.</source>
        <translation>Настройки сброшены.</translation>
    </message>
    <message>
        <source>Reset gamepad bindings?</source>
        <translation>Сбросить назначения геймпада?</translation>
    </message>
    <message>
        <source>The gamepad buttons and the left stick go back to their default actions. Keyboard and mouse bindings and all other settings are kept.</source>
        <translation>Кнопкам геймпада и левому стику вернутся стандартные действия. Назначения клавиатуры и мыши и все остальные настройки останутся.</translation>
    </message>
    <message>
        <source>Could not reset the gamepad bindings: a settings file could not be rewritten.</source>
        <translation>Не удалось сбросить назначения геймпада: не получилось перезаписать файл настроек.</translation>
    </message>
    <message>
        <source>Gamepad bindings reset.</source>
        <translation>Назначения геймпада сброшены.</translation>
    </message>
    <message>
        <source>Remove game?</source>
        <translation>Удалить игру?</translation>
    </message>
    <message>
        <source>The installed game copy in %1 is moved to the Trash. Saved games, settings and mods are kept. Your own game files are not touched.</source>
        <translation>Установленная копия игры в %1 будет перемещена в Корзину. Сохранения, настройки и моды останутся. Ваши собственные файлы игры не затрагиваются.</translation>
    </message>
    <message>
        <source>Also delete saved games, settings and mods</source>
        <translation>Удалить также сохранения, настройки и моды</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Could not remove the game: %1</source>
        <extracomment>%1 is the reason</extracomment>
        <translation>Не удалось удалить игру: %1</translation>
    </message>
    <message>
        <source>Game removed, with its saved games, settings and mods.</source>
        <translation>Игра удалена вместе с сохранениями, настройками и модами.</translation>
    </message>
    <message>
        <source>Game removed; saved games, settings and mods kept in %1.</source>
        <translation>Игра удалена; сохранения, настройки и моды остались в %1.</translation>
    </message>
    <message>
        <source>Could not add %1: it is not a file on this computer.</source>
        <translation>Не удалось добавить %1: это не файл на этом компьютере.</translation>
    </message>
    <message>
        <source>A mod&apos;s %1 archive</source>
        <translation>Архив мода (%1)</translation>
    </message>
    <message>
        <source>Could not fix %1: %2: %3.</source>
        <translation>Не удалось исправить %1: %2: %3.</translation>
    </message>
    <message>
        <source>Could not save the mod list: %1</source>
        <translation>Не удалось сохранить список модов: %1</translation>
    </message>
    <message>
        <source>The launch log could not be written: %1.</source>
        <translation>Не удалось записать журнал запуска: %1.</translation>
    </message>
    <message>
        <source>Could not open %1: no application opens folders.</source>
        <translation>Не удалось открыть %1: нет приложения, которое открывает папки.</translation>
    </message>
    <message>
        <source>Could not open %1: no application opens web links.</source>
        <translation>Не удалось открыть %1: нет приложения, которое открывает веб-ссылки.</translation>
    </message>
    <message>
        <source>Unpack a mod&apos;s %1 archive into the Mods folder</source>
        <translation>Распаковать архив мода (%1) в папку Mods</translation>
    </message>
    <message>
        <source>Move the folders inside %1 up into the mod</source>
        <translation>Переместить папки из %1 на уровень выше, в папку мода</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>Downloading Kelvane %1…</source>
        <translation>Загрузка Kelvane %1…</translation>
    </message>
    <message>
        <source>Verifying…</source>
        <translation>Проверка…</translation>
    </message>
    <message>
        <source>This update can&apos;t be verified automatically. Download it from the release page.</source>
        <translation>Это обновление нельзя проверить автоматически. Скачайте его со страницы выпуска.</translation>
    </message>
    <message>
        <source>Kelvane Launcher %1 is up to date.</source>
        <translation>Лаунчер Kelvane %1 — последняя версия.</translation>
    </message>
    <message>
        <source>Could not check for updates.</source>
        <translation>Не удалось проверить обновления.</translation>
    </message>
    <message>
        <source>Could not update: this Launcher is not running from its application bundle.</source>
        <translation>Не удалось обновить: лаунчер запущен не из своего пакета приложения.</translation>
    </message>
    <message>
        <source>Could not update: no temporary folder.</source>
        <translation>Не удалось обновить: нет временной папки.</translation>
    </message>
    <message>
        <source>Could not update: %1</source>
        <translation>Не удалось обновить: %1</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <extracomment>%1 is the reason</extracomment>
        <translation>Ошибка загрузки: %1</translation>
    </message>
    <message>
        <source>the transfer stopped unexpectedly</source>
        <extracomment>The reason in &quot;Download failed: %1&quot; when the download&apos;s helper ended without finishing</extracomment>
        <translation>передача неожиданно прервалась</translation>
    </message>
    <message>
        <source>The answer is larger than %1 MiB</source>
        <translation>Ответ больше %1 МиБ</translation>
    </message>
    <message>
        <source>The Trash folder %1 cannot be used.</source>
        <translation>Папку Корзины %1 нельзя использовать.</translation>
    </message>
    <message>
        <source>The game stopped with an error (code %1): %2 See the log: %3</source>
        <extracomment>%2 is the engine&apos;s own line, %3 where the log is</extracomment>
        <translation>Игра завершилась с ошибкой (код %1): %2 Подробности в журнале: %3</translation>
    </message>
    <message>
        <source>The game stopped with an error (code %1). See the log: %2</source>
        <extracomment>%2 is where the log is</extracomment>
        <translation>Игра завершилась с ошибкой (код %1). Подробности в журнале: %2</translation>
    </message>
    <message>
        <source>More → Open Logs.</source>
        <extracomment>the menu path to the logs, as the menu names it</extracomment>
        <translation>Ещё → Открыть журналы.</translation>
    </message>
    <message>
        <source>The mod %1 is on, but its folder is gone. Turn off %1 or put its folder back into Mods.</source>
        <extracomment>%1 is a mod&apos;s name</extracomment>
        <translation>Мод %1 включён, но его папки больше нет. Выключите %1 или верните его папку в Mods.</translation>
    </message>
    <message>
        <source>The mods %1 are on, but their folders are gone. Turn off %1 or put their folders back into Mods.</source>
        <extracomment>%1 lists the mods&apos; names</extracomment>
        <translation>Моды %1 включены, но их папок больше нет. Выключите %1 или верните их папки в Mods.</translation>
    </message>
    <message>
        <source>Slot %1 was saved with other mods: loading it restarts its level with the progress you had when you entered it.</source>
        <extracomment>%1 is a slot&apos;s number</extracomment>
        <translation>Игра в ячейке %1 сохранена с другими модами: при загрузке её уровень начнётся заново с тем прогрессом, который был при входе на него.</translation>
    </message>
    <message>
        <source>Slots %1 were saved with other mods: loading them restarts their level with the progress you had when you entered it.</source>
        <extracomment>%1 lists slot numbers</extracomment>
        <translation>Игры в ячейках %1 сохранены с другими модами: при загрузке их уровень начнётся заново с тем прогрессом, который был при входе на него.</translation>
    </message>
    <message>
        <source>Slot %1 was saved by an older version: it does not load while mods are on.</source>
        <translation>Игра в ячейке %1 сохранена старой версией: она не загрузится, пока включены моды.</translation>
    </message>
    <message>
        <source>Slots %1 were saved by an older version: they do not load while mods are on.</source>
        <translation>Игры в ячейках %1 сохранены старой версией: они не загрузятся, пока включены моды.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>the last two items of a list</extracomment>
        <translation>%1 и %2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <extracomment>the last two items of a list of choices</extracomment>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>Kelvane runs %1 (PC, 2001) from your own copy of the game. No game files are included. Game data: %2</source>
        <extracomment>%1 is the game&apos;s title, untranslated; %2 a folder</extracomment>
        <translation>Kelvane запускает %1 (PC, 2001) с вашей собственной копии игры. Файлы игры в комплект не входят. Данные игры: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of %1 are not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/%1</source>
        <extracomment>%1 is a mod&apos;s name</extracomment>
        <translation>
            <numerusform>%n файл мода %1 лежит не в папке игры (System, Maps и т.&#xa0;д.): распакуйте мод так, чтобы эти папки оказались прямо в Mods/%1</numerusform>
            <numerusform>%n файла мода %1 лежат не в папке игры (System, Maps и т.&#xa0;д.): распакуйте мод так, чтобы эти папки оказались прямо в Mods/%1</numerusform>
            <numerusform>%n файлов мода %1 лежат не в папке игры (System, Maps и т.&#xa0;д.): распакуйте мод так, чтобы эти папки оказались прямо в Mods/%1</numerusform>
        </translation>
    </message>
    <message>
        <source>The installed game copy in %1 is moved to the Trash, with your saved games, settings and mods. Your own game files are not touched.</source>
        <translation>Установленная копия игры в %1 будет перемещена в Корзину вместе с вашими сохранениями, настройками и модами. Ваши собственные файлы игры не затрагиваются.</translation>
    </message>
    <message>
        <source>Go Back to the Mods That Last Worked</source>
        <translation>Вернуть моды, с которыми игра работала</translation>
    </message>
    <message>
        <source>Use Its Mods</source>
        <translation>Включить её моды</translation>
    </message>
    <message>
        <source>Use the Mods of Slot %1</source>
        <translation>Включить моды ячейки %1</translation>
    </message>
    <message>
        <source>Switch every mod off, as slot %1 was saved without mods</source>
        <translation>Выключить все моды: игра в ячейке %1 сохранена без модов</translation>
    </message>
    <message>
        <source>Switch on exactly the mods slot %1 was saved with</source>
        <translation>Включить ровно те моды, с которыми сохранена игра в ячейке %1</translation>
    </message>
    <message>
        <source>Could not record the mods that worked: %1.</source>
        <translation>Не удалось запомнить моды, с которыми игра работала: %1.</translation>
    </message>
    <message>
        <source>Slot %1 cannot be read.</source>
        <translation>Не удаётся прочитать ячейку %1.</translation>
    </message>
    <message>
        <source>Slot %1 needs mods that are not in the Mods folder: %2.</source>
        <translation>Для ячейки %1 нужны моды, которых нет в папке Mods: %2.</translation>
    </message>
    <message>
        <source>Slot %1 has no save.</source>
        <translation>В ячейке %1 нет сохранения.</translation>
    </message>
    <message>
        <source>The set that last worked needs mods that are not in the Mods folder: %1.</source>
        <translation>Для набора, с которым игра работала в последний раз, нужны моды, которых нет в папке Mods: %1.</translation>
    </message>
    <message>
        <source>The set %1 is on without the mods that are not in the Mods folder: %2.</source>
        <translation>Набор %1 включён без модов, которых нет в папке Mods: %2.</translation>
    </message>
    <message>
        <source>Could not delete the set %1: %2.</source>
        <translation>Не удалось удалить набор %1: %2.</translation>
    </message>
    <message>
        <source>Save Current Set</source>
        <translation>Сохранить текущий набор</translation>
    </message>
    <message>
        <source>The switched-on mods are saved in their order, to switch on again in one step.</source>
        <translation>Включённые моды сохраняются в их порядке, чтобы потом включить их снова одним действием.</translation>
    </message>
    <message>
        <source>Set name</source>
        <translation>Название набора</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Replace the set “%1”?</source>
        <translation>Заменить набор «%1»?</translation>
    </message>
    <message>
        <source>A set of this name is saved already. Replacing it keeps the switched-on mods in its place.</source>
        <translation>Набор с таким названием уже сохранён. При замене на его место встанут включённые моды.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Delete the set “%1”?</source>
        <translation>Удалить набор «%1»?</translation>
    </message>
    <message>
        <source>The set is moved to the Trash. Its mods stay in the Mods folder.</source>
        <translation>Набор будет перемещён в Корзину. Его моды останутся в папке Mods.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Could not save the launcher&apos;s settings in %1: %2.</source>
        <translation>Не удалось сохранить настройки лаунчера в %1: %2.</translation>
    </message>
    <message>
        <source>Could not save the launcher&apos;s settings.</source>
        <translation>Не удалось сохранить настройки лаунчера.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available from your package manager.</source>
        <translation>Kelvane %1 доступен в вашем менеджере пакетов.</translation>
    </message>
    <message>
        <source>Kelvane %1 is available — install it again to update.</source>
        <translation>Доступна версия Kelvane %1 — установите её заново, чтобы обновить.</translation>
    </message>
    <message>
        <source>What&apos;s New in Kelvane %1</source>
        <translation>Что нового в Kelvane %1</translation>
    </message>
    <message>
        <source>This release comes without notes.</source>
        <translation>У этого выпуска нет описания изменений.</translation>
    </message>
    <message>
        <source>Kelvane Launcher</source>
        <translation>Лаунчер Kelvane</translation>
    </message>
    <message>
        <source>Could not add %1: %2.</source>
        <translation>Не удалось добавить %1: %2.</translation>
    </message>
    <message>
        <source>A set needs a name.</source>
        <translation>У набора должно быть название.</translation>
    </message>
    <message>
        <source>A set&apos;s name must be UTF-8 text.</source>
        <translation>Название набора должно быть текстом в UTF-8.</translation>
    </message>
    <message>
        <source>Could not save the set %1: %2.</source>
        <translation>Не удалось сохранить набор %1: %2.</translation>
    </message>
    <message>
        <source>There is no set named %1.</source>
        <translation>Набора с названием %1 нет.</translation>
    </message>
    <message>
        <source>The downloaded file is not an Kelvane Launcher.</source>
        <translation>Загруженный файл — не лаунчер Kelvane.</translation>
    </message>
    <message>
        <source>This Launcher&apos;s update key is invalid.</source>
        <translation>Ключ обновлений этого лаунчера недействителен.</translation>
    </message>
    <message>
        <source>The download is not signed by Kelvane, so it was not installed.</source>
        <translation>Загрузка не подписана Kelvane, поэтому она не установлена.</translation>
    </message>
    <message>
        <source>The downloaded Launcher is not version %1.</source>
        <translation>Загруженный лаунчер — не версии %1.</translation>
    </message>
    <message>
        <source>The downloaded Launcher&apos;s code signature is broken.</source>
        <translation>Подпись кода загруженного лаунчера повреждена.</translation>
    </message>
    <message>
        <source>Check for Updates Automatically</source>
        <translation>Проверять обновления автоматически</translation>
    </message>
    <message>
        <source>Game (normal start)</source>
        <translation>Игра (обычный запуск)</translation>
    </message>
</context>
<context>
    <name>kelvane::ModListModel</name>
    <message>
        <source>Overridden by %1</source>
        <extracomment>%1 lists the mods whose files win</extracomment>
        <translation>Перекрывается: %1</translation>
    </message>
    <message numerus="yes">
        <source>overridden: %n file(s)</source>
        <extracomment>how many of the mod&apos;s files another mod replaces</extracomment>
        <translation>
            <numerusform>перекрыт %n файл</numerusform>
            <numerusform>перекрыты %n файла</numerusform>
            <numerusform>перекрыто %n файлов</numerusform>
        </translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation>Переместить %1 выше</translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation>Переместить %1 ниже</translation>
    </message>
</context>
<context>
    <name>kelvane::QtPlatformServices</name>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Пропустить эту версию</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>The file chooser could not be opened.</source>
        <translation>Не удалось открыть окно выбора файлов.</translation>
    </message>
</context>
</TS>
