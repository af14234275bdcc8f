#pragma once
// The language the game is read in: the player's stored choice, or while there is none the first of
// the system's preferred languages the game has (English when none matches).

// The language's number in engine::languages().
int chosenLanguage();
// Makes the chosen language current; called as each scene starts, so even the first screen shows it.
void applyChosenLanguage();
// Stores the language `steps` further along the list (wrapping round) and makes it current.
void stepLanguage(int steps);
