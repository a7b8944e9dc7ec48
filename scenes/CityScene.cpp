#include "scenes/CityScene.h"

#include "platform/nav/Navigation.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/DrawDistance.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BuildingMeshes.h"
#include "scenes/CityDressing.h"
#include "scenes/CityMaterials.h"
#include "scenes/StreetFurniture.h"

#include <map>
#include <string>

namespace {

using eng::Vec3;
using eng::Vec4;

eng::Mat4 placed(Vec3 center) {
    return glm::translate(eng::Mat4(1.0f), center);
}

// The street furniture under "Dressing", merged into one mesh a block ("DressingBlock1" ...)
// so each draws in one call and is culled with its block, and drawn only near the view; with
// `walls`, the solid pieces join the city's collider and so cut their places out of the navigation
// mesh.
void addDressing(eng::World& world, eng::GameObject* root, const CityLayout& city, Vec3 offset,
                 eng::TriangleMesh* walls) {
    const CityDressing dressing = CityDressing::place(city);
    std::map<int, eng::MeshMerger> blocks;
    eng::MeshMerger lights;
    for (const CityDressing::Item& item : dressing.items) {
        const eng::Mat4 where = placed(offset) * street_furniture::placement(item);
        blocks[item.block].add(street_furniture::mesh(item.kind, item.variant), where);
        const eng::Mesh& glowing = street_furniture::glowMesh(item.kind);
        if (!glowing.indices.empty()) {
            lights.add(glowing, where);
        }
        if (walls && CityDressing::blocks(item.kind)) {
            walls->append(street_furniture::collider(item.kind), where);
        }
    }
    eng::GameObject* parent = world.createObject("Dressing", root);
    for (auto& [block, merger] : blocks) {
        auto* look = world.createObject("DressingBlock" + std::to_string(block + 1), parent)
                         ->addComponent<eng::MeshRenderer>(merger.finish());
        look->castShadows = false; // a third of the shadow map's work for shadows a few pixels wide
        look->detail = true;       // the lower presets keep only the nearest blocks'
    }
    // Beyond a few blocks the furniture is a few pixels each: not worth its triangles.
    parent->addComponent<eng::DrawDistance>();
    // The lamps' heads, all in one draw, shine at night across the city, out of the furniture's
    // draw distance.
    auto* heads =
        world.createObject("StreetLights", root)->addComponent<eng::MeshRenderer>(lights.finish());
    heads->castShadows = false;
    heads->glow = 1.0f;
}

// The city as it is drawn; with `solid`, also its collider and its navigation mesh.
eng::GameObject* buildCity(eng::World& world, const CityLayout& city, const CityBackdrop& look,
                           bool solid);

} // namespace

eng::GameObject* buildCityScene(eng::World& world, const CityLayout& city, DayTime time) {
    return buildCity(world, city, {.time = time}, true);
}

eng::GameObject* buildCityBackdrop(eng::World& world, const CityLayout& city,
                                   const CityBackdrop& backdrop) {
    return buildCity(world, city, backdrop, false);
}

namespace {

eng::GameObject* buildCity(eng::World& world, const CityLayout& city, const CityBackdrop& look,
                           bool solid) {
    if (look.lit) {
        addSun(world, look.time);
    }

    eng::GameObject* root = world.createObject("City");
    const float extent = city.extent();
    const float pitch = city.blockSize + city.streetWidth;
    const float half = extent * 0.5f;
    const Vec3 offset = look.offset;

    // The ground and the pavements of the blocks: what robots walk on. Their one picture holds
    // a block with its streets, laid flat from the city's south-west corner so it repeats once
    // a block; the pavements' sides take the kerbs' colour from the block's edge.
    eng::MeshMerger ground;
    if (look.streets) {
        city_materials::define(world.services().materials, city);
        ground.add(eng::boxMesh({extent, 1.0f, extent}), placed(offset + Vec3(0.0f, -0.5f, 0.0f)));
        for (int i = 0; i < city.blocksPerSide; ++i) {
            for (int j = 0; j < city.blocksPerSide; ++j) {
                const Vec3 center{
                    -half + city.streetWidth + pitch * float(i) + city.blockSize * 0.5f,
                    city.kerbHeight * 0.5f,
                    -half + city.streetWidth + pitch * float(j) + city.blockSize * 0.5f};
                ground.add(eng::boxMesh({city.blockSize, city.kerbHeight, city.blockSize}),
                           placed(offset + center));
            }
        }
    }
    // Buildings: on the streets they stand on the pavements, with windows, shop fronts and
    // roofs; without, plain blocks in their own colours.
    const float base = look.streets ? city.kerbHeight : 0.0f;
    auto middle = [&](const CityLayout::Building& b) {
        return b.center + offset + Vec3(0.0f, b.size.y * 0.5f + base, 0.0f);
    };
    eng::MeshMerger plainBuildings;
    BuildingMeshes buildings;
    if (look.streets) {
        buildings = buildBuildingMeshes(city.buildings, offset, base);
    } else {
        for (const CityLayout::Building& b : city.buildings) {
            plainBuildings.add(eng::boxMesh(b.size), placed(middle(b)), b.color);
        }
    }

    eng::TriangleMesh walls;
    if (solid) {
        walls = ground.mesh().triangles();
        for (const CityLayout::Building& b : city.buildings) {
            walls.append(eng::boxTriangles(b.size), placed(middle(b)));
        }
    }

    if (look.streets) {
        eng::Mesh street = ground.mesh();
        const eng::Vec2 corner = eng::Vec2(offset.x, offset.z) - eng::Vec2(half);
        for (std::size_t i = 0; i < street.positions.size(); ++i) {
            street.uvs[i] =
                (eng::Vec2(street.positions[i].x, street.positions[i].z) - corner) / pitch;
        }
        street.touch();
        // The kerbs' shadows are a few pixels wide: the ground only receives.
        auto* groundLook = world.createObject("Ground", root)
                               ->addComponent<eng::MeshRenderer>(eng::share(std::move(street)));
        groundLook->castShadows = false;
        groundLook->texture = city_materials::kStreet;
        const auto wearing = [&](const char* name, eng::Mesh& mesh, const char* material) {
            auto* part = world.createObject(name, root)
                             ->addComponent<eng::MeshRenderer>(eng::share(std::move(mesh)));
            part->texture = material;
            return part;
        };
        wearing("Buildings", buildings.facades, city_materials::kFacade);
        wearing("ShopFronts", buildings.shopFronts, city_materials::kShopFront);
        // What stands on a roof shades only the roof, which no one in the street sees: not
        // worth the shadow map's work.
        wearing("Roofs", buildings.roofs, city_materials::kRoof)->castShadows = false;
    } else {
        world.createObject("Buildings", root)
            ->addComponent<eng::MeshRenderer>(plainBuildings.finish());
    }
    if (look.streets) {
        addDressing(world, root, city, offset, solid ? &walls : nullptr);
    }
    if (!solid) {
        return root;
    }
    root->addComponent<eng::MeshCollider>()->setMesh(walls);

    if (eng::Navigation* navigation = world.system<eng::Navigation>()) {
        eng::NavSettings settings;
        settings.agentRadius = 0.6f;
        settings.agentHeight = 2.2f;
        settings.cellSize = 0.5f;
        settings.cellHeight = 0.2f;
        settings.maxClimb = 0.4f;
        navigation->build(walls, settings);
    }
    return root;
}

} // namespace
