#pragma once

#include "platform/Assert.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A reference a component cannot work without, checked once when its scene starts: a builder
// that forgot to set it fails loudly with the component's and the field's names, instead of
// leaving a label at its placeholder text. Fields that may stay empty say `// optional` where
// they are declared and are not checked.
//   ENG_REQUIRE_REF("GameSetup", timeText);
#define ENG_REQUIRE_REF(owner, field) ::eng::requireRef((field), (owner), #field)

template <class R> void requireRef(const R& ref, std::string_view owner, std::string_view field) {
    ENG_ASSERT(static_cast<bool>(ref), std::string(owner) + ": the required reference `" +
                                           std::string(field) + "` is not set");
}

// A list of references: at least one, and each of them set.
template <class R>
void requireRef(const std::vector<R>& refs, std::string_view owner, std::string_view field) {
    ENG_ASSERT(!refs.empty(),
               std::string(owner) + ": the required list `" + std::string(field) + "` is empty");
    for (std::size_t i = 0; i < refs.size(); ++i) {
        ENG_ASSERT(static_cast<bool>(refs[i]), std::string(owner) + ": entry " +
                                                   std::to_string(i + 1) + " of `" +
                                                   std::string(field) + "` is not set");
    }
}

} // namespace eng
