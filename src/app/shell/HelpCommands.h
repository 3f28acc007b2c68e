#pragma once

class CommandTable;

// 説明書 (the manual beside the program) and HP (the maker's home page in the browser).
void RegisterHelpCommands(CommandTable &commands);
