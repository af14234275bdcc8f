/*
 * Settles the text language: a stored number of 0 or more wins, otherwise the host's preferred
 * locales decide, and 0 is used when there is no engine or host.
 */
#include "game/flow/Language.h"

#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/localisation.h"

using namespace engine;

namespace {
Localisation* localisation() {
    Engine* e = Engine::currentOrNull();
    return e ? e->services().get<Localisation>() : nullptr;
}
}  // namespace

int chosenLanguage() {
    int stored = StoredKeys::Language.read();
    if (stored >= 0) return stored;
    Engine* e = Engine::currentOrNull();
    auto* host = e ? e->services().get<ApplicationHost>() : nullptr;
    return host ? pickLanguage(host->preferredLocales) : 0;
}

void applyChosenLanguage() {
    if (Localisation* l = localisation()) l->setLanguage(chosenLanguage());
}

void stepLanguage(int steps) {
    const int count = static_cast<int>(languages().size());
    // Adding count again keeps backward steps in range: from 0 by -1 with 5 languages, -1 % 5 is
    // -1, and (-1 + 5) % 5 gives 4.
    int next = ((chosenLanguage() + steps) % count + count) % count;
    StoredKeys::Language.write(next);
    applyChosenLanguage();
}
