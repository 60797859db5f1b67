/*
 * Holds what one plate was built from and gives its instances back to ResourceMgr.
 */
#include "game/runner/track/PlateModel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/assets/ResourceMgr.h"

PlateModel::PlateModel(int id, float length, std::string loadPath) : id(id), length(length), loadPath(std::move(loadPath)) {}

void PlateModel::ReleaseInst() {
    ResourceMgr& res = ResourceMgr::Instance();
    for (engine::Ref<engine::GameObject>* inst : {&ins, &leftBg, &rightBg}) {
        if (*inst) res.ReleaseInstanceObject(inst->get());
        // Also clears refs whose object is gone, so a second call finds nothing to release.
        inst->Reset();
    }
}
