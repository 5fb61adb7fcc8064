import { CHART_STRINGS_EN } from "../chart/strings";
import { CHART_TOOL_STRINGS_EN } from "../chart-tools/strings";
import { REVIEW_STRINGS_EN } from "../chart-tools/review-strings";
import { COMMAND_STRINGS_EN } from "../commands/strings";
import { DISPLAY_STRINGS_EN, FINISHED_STRINGS_EN } from "../display/strings";
import { INSPECTOR_STRINGS_EN } from "../inspector/strings";
import { LAYER_STRINGS_EN } from "../layers/strings";
import { CURSOR_STRINGS_EN } from "../cursor/strings";
import { PAINT_STRINGS_EN } from "../paint/strings";
import { PALETTE_STRINGS_EN } from "../palette/strings";
import { PANEL_STRINGS_EN } from "../panels/strings";
import { TOOL_STRINGS_EN } from "../tools/strings";
import { SELECTION_STRINGS_EN } from "../selection/strings";
import { STITCH_STRINGS_EN } from "../stitches/strings";
import { GRADIENT_STRINGS_EN } from "../gradients/strings";
import { READ_ALOUD_STRINGS_EN } from "../read-aloud/strings";
import { READ_ALOUD_BAR_STRINGS_EN } from "../panels/read-aloud/strings";
import { LETTERING_STRINGS_EN } from "../lettering/strings";
import { OBJECT_STRINGS_EN } from "../objects/strings";
import { CLIPART_STRINGS_EN } from "../clipart/strings";

/**
 * The editor's English texts, merged into the application's catalogue at
 * start-up (the shell's own table wins on an equal key).
 */
const CELL_NOUNS: Record<string, [string, string]> = {
  crossStitch: ["stitch", "stitches"],
  knitStranded: ["stitch", "stitches"],
  knitIntarsia: ["stitch", "stitches"],
  tapestry: ["stitch", "stitches"],
  mosaicOverlay: ["stitch", "stitches"],
  mosaicInset: ["stitch", "stitches"],
  tunisian: ["stitch", "stitches"],
  c2c: ["tile", "tiles"],
  graphghan: ["block", "blocks"],
  filet: ["square", "squares"],
  grannyPixel: ["square", "squares"],
  weaving: ["square", "squares"],
  diamondPainting: ["drill", "drills"],
  beadLoom: ["bead", "beads"],
  beadPeyote: ["bead", "beads"],
  beadBrick: ["bead", "beads"],
};

const CRAFT_NAMES: Record<string, string> = {
  crossStitch: "Cross stitch",
  c2c: "Corner to corner",
  graphghan: "Graphghan",
  tapestry: "Tapestry crochet",
  mosaicOverlay: "Overlay mosaic",
  mosaicInset: "Inset mosaic",
  filet: "Filet crochet",
  tunisian: "Tunisian crochet",
  grannyPixel: "Granny pixels",
  knitStranded: "Stranded knitting",
  knitIntarsia: "Intarsia knitting",
  diamondPainting: "Diamond painting",
  beadLoom: "Loom beading",
  beadPeyote: "Peyote beading",
  beadBrick: "Brick beading",
  weaving: "Weaving",
};

const NOUN_TEXTS = Object.fromEntries(
  Object.entries(CELL_NOUNS).flatMap(([craft, [one, many]]) => [
    [`noun.cell.${craft}`, one],
    [`noun.cellsPlural.${craft}`, many],
    [`noun.cells.${craft}`, `{count, plural, one {# ${one}} other {# ${many}}}`],
  ]),
);

const CRAFT_TEXTS = Object.fromEntries(
  Object.entries(CRAFT_NAMES).map(([craft, name]) => [`craft.${craft}.short`, name]),
);

export const EDITOR_STRINGS_EN: Readonly<Record<string, string>> = Object.freeze({
  ...NOUN_TEXTS,
  ...CRAFT_TEXTS,
  ...TOOL_STRINGS_EN,
  ...OBJECT_STRINGS_EN,
  ...CLIPART_STRINGS_EN,
  ...SELECTION_STRINGS_EN,
  ...STITCH_STRINGS_EN,
  ...GRADIENT_STRINGS_EN,
  ...LETTERING_STRINGS_EN,
  ...PAINT_STRINGS_EN,
  ...COMMAND_STRINGS_EN,
  ...DISPLAY_STRINGS_EN,
  ...FINISHED_STRINGS_EN,
  ...PANEL_STRINGS_EN,
  ...CHART_STRINGS_EN,
  ...INSPECTOR_STRINGS_EN,
  ...CHART_TOOL_STRINGS_EN,
  ...REVIEW_STRINGS_EN,
  ...LAYER_STRINGS_EN,
  ...CURSOR_STRINGS_EN,
  ...PALETTE_STRINGS_EN,
  ...READ_ALOUD_STRINGS_EN,
  ...READ_ALOUD_BAR_STRINGS_EN,
  "noun.noStitch": "no stitch",
  "tabs.start": "Untitled chart",
  "key.mod.windows": "Ctrl",
  "key.alt.windows": "Alt",
  "key.shift": "Shift",
  "rulers.corner.stitches": "#",
  "rulers.corner.in": "in",
  "rulers.corner.cm": "cm",
  "cp.disabled.tracking": "Leave Track progress to edit",
  "cp.disabled.readOnly": "This chart is read-only",
  "toast.trackingLocked": "Track progress is on — leave it to edit",
  "toast.readOnlyEdit": "This chart is read-only. Update to edit it.",
  "toast.undo": "Undo",
  "toast.close": "Close",
  "context.zoomFit": "Zoom to fit",
  "canvas.contextMenu": "Chart menu",
  "canvas.roleDescription": "chart canvas",
  "canvas.label": "{title}: {craft} chart, {cols} by {rows} {cellsPlural}",
  "canvas.readOnlyBanner": "This chart is read-only.",
  "canvas.tinyBlocks.subPixel": "The squares are smaller than a screen pixel at this zoom.",
  "canvas.tinyBlocks.small": "The squares are very small at this zoom.",
  "canvas.tinyBlocks.compact": "Squares are tiny at this zoom.",
  "canvas.tinyBlocks.zoom": "Zoom in",
  "canvas.tinyBlocks.dismiss": "Dismiss",
  "editor.notices": "Notices",
  "zoom.bar": "Zoom",
  "zoom.percent": "{percent}%",
  "zoom.slider": "Zoom level",
  "zoom.slider.in": "Zoom in",
  "zoom.slider.out": "Zoom out",
  "zoom.slider.fit": "Fit",
  "zoom.slider.edit": "Type a zoom level",
  "zoom.slider.invalid": "Type a zoom from {min}% to {max}%.",
  "layers.why.top": "Already at the top.",
  "layers.why.bottom": "Already at the bottom.",
  "layers.why.noBelow": "There’s no layer below to merge into.",
  "layers.why.belowIsText": "{name} is text. Make it into stitches first.",
  "layers.why.ownLayer": "Backstitch stays on its own layer, above the stitches.",
  "layers.why.photo": "A tracing photo never becomes stitches.",
  "layers.why.hidden": "{name} is hidden. Show it to merge.",
  "layers.why.belowLocked": "{name} is locked.",
  "layers.why.onlyOne": "There’s only one layer to merge.",
  "layers.why.lastLayer": "A chart needs at least one layer.",
  "layers.why.limit": "This chart has {max} layers, the most it can hold. Merge some to make room.",
  "layers.why.cant": "That can’t be done to this layer.",
  "layers.hint.locked": "{name} is locked.",
  "layers.hint.hidden": "{name} is hidden, so you can’t see what you’d draw.",
  "layers.hint.text": "{name} is text. Change the words, or draw on another layer.",
  "layers.hint.photo": "That’s your tracing photo. Pick a layer to draw on.",
});
