#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"
#include "promo/JSON_D.h"

// The first-load overlay of the menu: on the first menu visit of a run its bar fills frame by
// frame, slowly (0.0005) while the promotion feeds load and fast (0.02) once the strip and the
// interstitial panel are both bound; when it is full the overlay goes and the more-games
// panel shows. Later visits hide the overlay at once. It counts frames, not seconds, in
// 32-bit float: full on the 51st frame with both feeds ready, on the 2000th with neither.
//   awake()   finds the scene's strip loader; hides loadingPanel on a later visit of the run.
//   start()   the bar starts empty.
//   update()  adds the step; when the bar is exactly full, AdIconPanel shown, loadingPanel
//             hidden (again every frame after that).
class LoadingFirstScene : public eng::Component, public LoadingFirstSceneShared {
public:
    eng::Ref<JSON_D> json_d; // optional: found at awake; without it the bar creeps
    eng::Ref<eng::Image> loadingbar;
    eng::ObjectRef loadingPanel;
    eng::ObjectRef AdIconPanel;

    void awake() override;
    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;
};
