// The built-in gradients, in the order the gradient editor shows them by
// family; the first is the draft a new editor starts from.
import type { GradientFill } from "../../document";
import type { GradientDraft } from "./colors";

export const PRESET_FAMILIES = ["redsPinks", "orangesPeaches", "yellows", "greens", "blues", "purples", "neutralsEarth", "pastels", "brights", "sunsetsSkies", "seasonal"] as const;

export type PresetFamily = (typeof PRESET_FAMILIES)[number];

export interface GradientPreset extends GradientDraft {
  readonly presetId: string;
  readonly family: PresetFamily;
}

type Row = readonly [string, string, PresetFamily, GradientFill["type"], number, GradientFill["blend"], readonly (readonly [number, number, number, number])[]];

// id, name, family, type, steps, blend, stops as [location, red, green, blue].
const ROWS: readonly Row[] = [
  ["cherry-blossom", "Cherry Blossom", "redsPinks", "linear", 5, "bands", [[0, 255, 222, 226], [1, 214, 58, 90]]],
  ["garnet-ember", "Garnet Ember", "redsPinks", "linear", 5, "bands", [[0, 120, 18, 28], [1, 201, 58, 58]]],
  ["rose-quartz-glow", "Rose Quartz Glow", "redsPinks", "radial", 5, "bands", [[0, 255, 235, 238], [0.5, 245, 168, 184], [1, 198, 88, 120]]],
  ["raspberry-punch", "Raspberry Punch", "redsPinks", "diamond", 6, "bands", [[0, 162, 20, 60], [0.5, 230, 90, 120], [1, 255, 180, 190]]],
  ["crimson-tide", "Crimson Tide", "redsPinks", "angle", 5, "bands", [[0, 90, 10, 20], [1, 180, 30, 45]]],
  ["peach-sorbet", "Peach Sorbet", "orangesPeaches", "linear", 5, "bands", [[0, 255, 229, 204], [0.5, 255, 170, 120], [1, 230, 110, 70]]],
  ["tiger-lily", "Tiger Lily", "orangesPeaches", "linear", 5, "bands", [[0, 255, 140, 40], [1, 200, 70, 20]]],
  ["apricot-glow", "Apricot Glow", "orangesPeaches", "radial", 5, "bands", [[0, 255, 200, 150], [1, 255, 140, 80]]],
  ["copper-canyon", "Copper Canyon", "orangesPeaches", "linear", 5, "bands", [[0, 200, 90, 40], [1, 120, 50, 25]]],
  ["marmalade-drift", "Marmalade Drift", "orangesPeaches", "diamond", 6, "bands", [[0, 255, 160, 60], [0.5, 220, 100, 30], [1, 150, 60, 20]]],
  ["lemon-drop", "Lemon Drop", "yellows", "linear", 5, "bands", [[0, 255, 250, 205], [1, 255, 220, 80]]],
  ["honeycomb", "Honeycomb", "yellows", "linear", 5, "bands", [[0, 255, 220, 100], [1, 210, 150, 30]]],
  ["golden-wheat", "Golden Wheat", "yellows", "linear", 5, "bands", [[0, 245, 222, 160], [0.5, 200, 165, 70], [1, 150, 110, 40]]],
  ["buttercup-sun", "Buttercup Sun", "yellows", "radial", 4, "bands", [[0, 255, 240, 150], [1, 255, 200, 50]]],
  ["fern-forest", "Fern Forest", "greens", "linear", 5, "bands", [[0, 200, 230, 180], [0.5, 60, 120, 60], [1, 20, 60, 30]]],
  ["mint-julep", "Mint Julep", "greens", "linear", 5, "bands", [[0, 215, 245, 220], [1, 120, 200, 150]]],
  ["emerald-deep", "Emerald Deep", "greens", "linear", 5, "bands", [[0, 40, 130, 90], [1, 10, 60, 45]]],
  ["moss-and-sage", "Moss & Sage", "greens", "linear", 5, "bands", [[0, 150, 170, 120], [1, 90, 110, 70]]],
  ["seafoam-drift", "Seafoam Drift", "greens", "radial", 6, "bands", [[0, 200, 240, 220], [0.5, 100, 190, 170], [1, 40, 130, 120]]],
  ["sky-fade", "Sky Fade", "blues", "linear", 5, "bands", [[0, 210, 235, 255], [0.5, 90, 160, 220], [1, 30, 80, 150]]],
  ["midnight-harbor", "Midnight Harbor", "blues", "linear", 5, "bands", [[0, 60, 90, 140], [1, 15, 30, 60]]],
  ["denim-wash", "Denim Wash", "blues", "reflected", 5, "bands", [[0, 130, 160, 200], [1, 70, 100, 150]]],
  ["glacier-blue", "Glacier Blue", "blues", "radial", 5, "bands", [[0, 225, 245, 250], [1, 150, 210, 230]]],
  ["deep-lagoon", "Deep Lagoon", "blues", "angle", 5, "bands", [[0, 40, 150, 160], [1, 10, 70, 90]]],
  ["lavender-mist", "Lavender Mist", "purples", "linear", 5, "bands", [[0, 235, 225, 250], [1, 170, 140, 220]]],
  ["violet-dusk", "Violet Dusk", "purples", "reflected", 5, "bands", [[0, 130, 80, 170], [1, 60, 30, 90]]],
  ["plum-wine", "Plum Wine", "purples", "linear", 5, "bands", [[0, 110, 40, 90], [1, 60, 15, 50]]],
  ["orchid-bloom", "Orchid Bloom", "purples", "diamond", 6, "bands", [[0, 230, 180, 230], [0.5, 160, 80, 170], [1, 100, 40, 120]]],
  ["clay-and-cream", "Clay & Cream", "neutralsEarth", "linear", 5, "bands", [[0, 245, 235, 220], [0.5, 180, 140, 100], [1, 110, 80, 55]]],
  ["stone-slate", "Stone & Slate", "neutralsEarth", "linear", 5, "bands", [[0, 200, 195, 185], [1, 110, 105, 100]]],
  ["driftwood", "Driftwood", "neutralsEarth", "linear", 5, "bands", [[0, 215, 195, 165], [1, 140, 110, 80]]],
  ["espresso-oat", "Espresso & Oat", "neutralsEarth", "linear", 5, "bands", [[0, 225, 205, 175], [1, 90, 60, 40]]],
  ["cotton-candy-sky", "Cotton Candy Sky", "pastels", "linear", 5, "dither", [[0, 255, 220, 235], [1, 200, 225, 255]]],
  ["sherbet-swirl", "Sherbet Swirl", "pastels", "linear", 6, "dither", [[0, 255, 235, 210], [0.5, 220, 245, 220], [1, 215, 225, 250]]],
  ["baby-bloom", "Baby Bloom", "pastels", "radial", 5, "dither", [[0, 230, 245, 255], [1, 255, 230, 240]]],
  ["macaron-mint", "Macaron Mint", "pastels", "linear", 5, "bands", [[0, 225, 250, 235], [1, 245, 235, 255]]],
  ["powder-puff", "Powder Puff", "pastels", "diamond", 6, "dither", [[0, 255, 240, 245], [0.5, 235, 230, 250], [1, 225, 245, 250]]],
  ["neon-citrus", "Neon Citrus", "brights", "linear", 5, "bands", [[0, 255, 240, 0], [1, 255, 90, 0]]],
  ["electric-tropics", "Electric Tropics", "brights", "linear", 5, "bands", [[0, 0, 220, 180], [1, 0, 140, 255]]],
  ["pop-magenta", "Pop Magenta", "brights", "linear", 5, "bands", [[0, 255, 0, 140], [1, 130, 0, 200]]],
  ["arcade-lime", "Arcade Lime", "brights", "angle", 5, "bands", [[0, 180, 255, 40], [1, 30, 200, 80]]],
  ["sunset-coral", "Sunset Coral", "sunsetsSkies", "linear", 6, "dither", [[0, 255, 200, 120], [0.5, 255, 110, 90], [1, 150, 60, 120]]],
  ["dusk-over-water", "Dusk Over Water", "sunsetsSkies", "linear", 6, "dither", [[0, 255, 170, 110], [0.5, 130, 90, 160], [1, 40, 50, 110]]],
  ["golden-hour", "Golden Hour", "sunsetsSkies", "radial", 5, "bands", [[0, 255, 225, 150], [1, 255, 150, 80]]],
  ["twilight-horizon", "Twilight Horizon", "sunsetsSkies", "linear", 6, "dither", [[0, 100, 80, 150], [0.5, 40, 40, 90], [1, 15, 15, 40]]],
  ["desert-sundown", "Desert Sundown", "sunsetsSkies", "diamond", 5, "bands", [[0, 255, 190, 110], [0.5, 220, 100, 90], [1, 90, 50, 90]]],
  ["autumn-harvest", "Autumn Harvest", "seasonal", "linear", 5, "bands", [[0, 230, 150, 60], [0.5, 160, 70, 30], [1, 90, 40, 20]]],
  ["winter-frost", "Winter Frost", "seasonal", "linear", 5, "dither", [[0, 230, 245, 255], [0.5, 150, 190, 220], [1, 70, 110, 150]]],
  ["spring-meadow", "Spring Meadow", "seasonal", "linear", 5, "bands", [[0, 220, 245, 200], [0.5, 150, 210, 130], [1, 90, 160, 90]]],
  ["summer-citrus-grove", "Summer Citrus Grove", "seasonal", "linear", 5, "bands", [[0, 255, 240, 150], [0.5, 200, 220, 90], [1, 90, 160, 70]]],
];

export const GRADIENT_PRESETS: readonly GradientPreset[] = Object.freeze(
  ROWS.map(([presetId, name, family, type, steps, blend, stops]) =>
    Object.freeze({ presetId, name, family, type, steps, blend, stops: stops.map(([location, r, g, b]) => ({ location, color: { r, g, b } })) }),
  ),
);

/** A copy of a preset to paint with: its own stops, no midpoints, not reversed. */
export function draftOfPreset(preset: GradientDraft): GradientDraft {
  const copy: GradientDraft = { ...preset, stops: preset.stops.map((s) => ({ ...s, color: { ...s.color } })) };
  return Object.fromEntries(Object.entries(copy).filter(([field]) => field !== "midpoints" && field !== "reverse")) as unknown as GradientDraft;
}
