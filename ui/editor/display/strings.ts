/** English texts of the colour-vision lens's banner over the canvas. */
export const DISPLAY_STRINGS_EN: Readonly<Record<string, string>> = Object.freeze({
  "colorCheck.kind.protan": "red-weak",
  "colorCheck.kind.deutan": "green-weak",
  "colorCheck.kind.tritan": "blue-weak",
  "colorCheck.banner": "Seeing colors as {kind} eyes may",
  "colorCheck.banner.gray": "Seeing colors in gray, as a photocopy may",
  "colorCheck.banner.tip": "Only the screen changes: the chart keeps its colors.",
  "colorCheck.banner.back": "Show real colors",
});
