import type { CommandDefinition, CommandGroup } from "../../shell/commands";
import type { ListKey } from "../view-kit/context";

/** What a command is, apart from what it does: id, label, group, keys, flags, contexts and search words. */
export type CommandDescriptor = Omit<
  CommandDefinition,
  "run" | "isVisible" | "isEnabled" | "isChecked" | "disabledReasonKey" | "dynamicLabel"
>;

const d = (
  id: string,
  labelKey: string,
  group: CommandGroup,
  rest: Omit<CommandDescriptor, "id" | "labelKey" | "group"> = {},
): CommandDescriptor => ({
  id,
  labelKey,
  group,
  ...rest,
});

const SEE_COLORS_WORDS = [
  "color blind",
  "colour blind",
  "color blindness",
  "colour blindness",
  "colorblind",
  "contrast",
  "accessibility",
  "see colors as",
  "simulate",
];

/**
 * Every command of the editor in the order it is registered. The order
 * settles shared keys: of several enabled commands on one chord the last
 * registered wins, so reading aloud (last) takes its letters and arrows
 * from the tools and the cursor, and panning (after the palette's colour
 * moves) takes Ctrl+Left and Ctrl+Right while the canvas has focus.
 */
export const EDITOR_COMMANDS: readonly CommandDescriptor[] = [
  d("edit.undo", "cmd.undo", "edit", {
    icon: "undo-2",
    shortcuts: [{ key: "z", mod: true }],
    repeat: true,
    contexts: ["canvas"],
  }),
  d("edit.redo", "cmd.redo", "edit", {
    icon: "redo-2",
    shortcuts: [
      { key: "z", mod: true, shift: true },
      { key: "y", mod: true, platforms: ["windows", "linux"] },
    ],
    repeat: true,
    contexts: ["canvas"],
  }),
  d("edit.undoHistory", "cmd.undoHistory", "edit", { keywords: ["history", "steps"] }),
  d("edit.cut", "cmd.cut", "edit", { shortcuts: [{ key: "x", mod: true }], contexts: ["selection"] }),
  d("edit.copy", "cmd.copy", "edit", { shortcuts: [{ key: "c", mod: true }], contexts: ["selection"] }),
  d("edit.paste", "cmd.paste", "edit", { shortcuts: [{ key: "v", mod: true }], contexts: ["canvas", "selection"] }),
  d("edit.clipArt", "clipart.menu", "edit", {
    keywords: ["clip art", "clipart", "stickers", "motif", "emoji", "library"],
  }),
  d("edit.clear", "cmd.clear", "edit", {
    shortcuts: [{ key: "Delete" }, { key: "Backspace" }],
    contexts: ["selection"],
  }),
  d("text.editWords", "layers.menu.changeWords", "edit", { contexts: ["cell"] }),
  d("edit.selectAll", "cmd.selectAll", "edit", { shortcuts: [{ key: "a", mod: true }], contexts: ["canvas"] }),
  d("edit.deselect", "cmd.deselect", "edit", {
    shortcuts: [
      { key: "d", mod: true },
      { key: "a", mod: true, shift: true },
    ],
    contexts: ["selection"],
  }),
  d("edit.invertSelection", "cmd.invertSelection", "edit", {
    shortcuts: [{ key: "i", mod: true, shift: true }],
    advanced: true,
    contexts: ["selection"],
  }),
  d("edit.flipH", "cmd.flipH", "edit", { shortcuts: [{ key: "h", shift: true }], contexts: ["selection", "canvas"] }),
  d("edit.flipV", "cmd.flipV", "edit", { shortcuts: [{ key: "v", shift: true }], contexts: ["selection", "canvas"] }),
  d("edit.rotateLeft", "cmd.rotateLeft", "edit", {
    shortcuts: [{ key: "[", mod: true }],
    contexts: ["selection", "canvas"],
  }),
  d("edit.rotateRight", "cmd.rotateRight", "edit", {
    shortcuts: [{ key: "]", mod: true }],
    contexts: ["selection", "canvas"],
  }),
  d("edit.commitFloat", "cmd.commitFloat", "edit", { shortcuts: [{ key: "Enter" }], contexts: ["selection"] }),
  d("text.place", "cmd.textPlace", "edit", { shortcuts: [{ key: "Enter", mod: true }] }),
  d("edit.escape", "cmd.escape", "edit", { shortcuts: [{ key: "Escape" }], hidden: true }),
  d("edit.fillSelection", "cmd.fillSelection", "selection", { contexts: ["selection"] }),
  d("edit.fillSelectionNewColor", "cmd.fillSelectionNewColor", "selection", {
    contexts: ["selection"],
    keywords: ["recolor", "change color", "new color"],
  }),
  d("tool.draw", "cmd.tool.draw", "tool", {
    shortcuts: [{ key: "d" }, { key: "b" }],
    keywords: ["pencil", "pen", "paint", "brush"],
  }),
  d("tool.fill", "cmd.tool.fill", "tool", {
    shortcuts: [{ key: "f" }, { key: "g" }],
    keywords: ["bucket", "paint bucket", "flood"],
  }),
  d("tool.erase", "cmd.tool.erase", "tool", { shortcuts: [{ key: "e" }], keywords: ["eraser", "rubber", "remove"] }),
  d("tool.toggleEraser", "cmd.toggleEraser", "tool", { shortcuts: [{ key: "e", shift: true }] }),
  d("tool.noStitch", "cmd.tool.noStitch", "tool", {
    shortcuts: [{ key: "n", shift: true }],
    keywords: ["no stitch", "skip", "armhole", "neckline", "shaping", "highlight", "gap", "hole", "mark"],
  }),
  d("noStitch.markOutsideSelection", "selection.leaveOutRest", "edit", {
    keywords: ["no stitch", "leave out", "rest", "outside", "invert"],
  }),
  d("noStitch.markSelection", "cmd.noStitch.markSelection", "edit", {
    keywords: ["no stitch", "skip", "armhole", "shaping"],
  }),
  d("noStitch.clearUnder", "cmd.noStitch.clearUnder", "edit", { keywords: ["no stitch", "colors underneath"] }),
  d("noStitch.markBlanks", "cmd.noStitch.markBlanks", "edit", { keywords: ["no stitch", "blank", "empty squares"] }),
  d("tool.select", "cmd.tool.select", "tool", { shortcuts: [{ key: "s" }] }),
  d("tool.pick", "cmd.tool.pick", "tool", { shortcuts: [{ key: "i" }], keywords: ["eyedropper", "dropper", "sample"] }),
  d("tool.shapes", "cmd.tool.shapes", "tool", { advanced: true }),
  d("tool.gradient", "cmd.tool.gradient", "tool"),
  d("tool.line", "cmd.tool.line", "tool", { shortcuts: [{ key: "l" }], advanced: true }),
  d("tool.rectangle", "cmd.tool.rectangle", "tool", { shortcuts: [{ key: "r" }], advanced: true }),
  d("tool.oval", "cmd.tool.oval", "tool", { shortcuts: [{ key: "o" }], advanced: true }),
  d("tool.fractional", "cmd.tool.fractional", "tool", {
    advanced: true,
    keywords: ["half", "quarter", "three quarter", "partial"],
  }),
  d("tool.backstitch", "cmd.tool.backstitch", "tool", { advanced: true, keywords: ["outline", "line", "back stitch"] }),
  d("tool.text", "cmd.tool.text", "tool", {
    shortcuts: [{ key: "t" }],
    contexts: ["canvas"],
    keywords: ["letters", "words", "alphabet", "name", "monogram", "font", "lettering", "add text"],
  }),
  d("layers.new", "cmd.layers.new", "chart", {
    shortcuts: [{ key: "l", mod: true }],
    keywords: ["layer", "new layer", "add layer"],
  }),
  d("layers.addPhoto", "cmd.layers.addPhoto", "chart", {
    keywords: ["trace", "tracing", "reference", "underlay", "photo behind"],
  }),
  d("layers.duplicate", "cmd.layers.duplicate", "chart", {
    shortcuts: [{ key: "j", mod: true }],
    keywords: ["duplicate layer", "copy layer"],
  }),
  d("layers.transform", "cmd.layers.transform", "chart", {
    shortcuts: [{ key: "t", mod: true }],
    keywords: ["move layer", "turn layer", "rotate layer", "flip layer", "transform"],
  }),
  d("layers.mergeDown", "cmd.layers.mergeDown", "chart", {
    shortcuts: [{ key: "e", mod: true }],
    keywords: ["merge down", "merge layer"],
  }),
  d("layers.mergeAll", "cmd.layers.mergeAll", "chart", { keywords: ["flatten", "merge all", "combine layers"] }),
  d("layers.showAll", "cmd.layers.showAll", "chart", { keywords: ["show all layers", "hidden layers"] }),
  d("layers.delete", "cmd.layers.delete", "chart", { keywords: ["delete layer", "remove layer"] }),
  d("layers.next", "cmd.layers.next", "chart", { keywords: ["next layer", "layer above"] }),
  d("layers.previous", "cmd.layers.previous", "chart", { keywords: ["previous layer", "layer below"] }),
  d("layers.toggleVisible", "cmd.layers.toggleVisible", "chart", { keywords: ["hide layer", "show layer"] }),
  d("layers.toggleLocked", "cmd.layers.toggleLocked", "chart", { keywords: ["lock layer", "unlock layer"] }),
  d("layers.moveUp", "cmd.layers.moveUp", "chart", { keywords: ["layer up", "raise layer", "reorder layers"] }),
  d("layers.moveDown", "cmd.layers.moveDown", "chart", { keywords: ["layer down", "lower layer", "reorder layers"] }),
  d("layers.rename", "cmd.layers.rename", "chart", { keywords: ["rename layer", "layer name"] }),
  d("tool.border", "cmd.tool.border", "tool", { advanced: true, keywords: ["frame", "edging", "edge"] }),
  d("objects.placeDraft", "cmd.objects.placeDraft", "edit", { advanced: true }),
  d("objects.cancelDraft", "cmd.objects.cancelDraft", "edit", { advanced: true }),
  d("objects.library", "cmd.objects.library", "edit", {
    advanced: true,
    keywords: ["motif", "alphabet", "border", "saved"],
  }),
  d("objects.saveMotif", "cmd.objects.saveMotif", "edit", { advanced: true }),
  d("objects.newFont", "cmd.objects.newFont", "edit", {
    advanced: true,
    keywords: ["font", "alphabet", "letters", "lettering", "make", "create"],
  }),
  d("objects.editFont", "cmd.objects.editFont", "edit", { advanced: true, keywords: ["font", "alphabet", "letters"] }),
  d("objects.saveFont", "cmd.objects.saveFont", "edit", { advanced: true }),
  d("objects.closeFont", "cmd.objects.closeFont", "edit", { advanced: true }),
  d("objects.undoFont", "cmd.objects.undoFont", "edit", { advanced: true }),
  d("objects.redoFont", "cmd.objects.redoFont", "edit", { advanced: true }),
  d("objects.exportFont", "cmd.objects.exportFont", "edit", {
    advanced: true,
    keywords: ["font", "share", "send", "export"],
  }),
  d("objects.importFont", "cmd.objects.importFont", "edit", { keywords: ["font", "open", "received", "shared"] }),
  d("tool.mirror", "cmd.mirror", "tool", { shortcuts: [{ key: "m" }], keywords: ["symmetry", "symmetric", "reflect"] }),
  d("tool.mirrorOff", "cmd.mirrorOff", "tool"),
  d("tool.straightLines", "cmd.straightLines", "tool"),
  d("tool.brushSize", "cmd.brushSize", "tool", { hidden: true }),
  d("tool.setOption", "cmd.toolOption", "tool", { hidden: true }),
  d("tool.brushBigger", "cmd.brushBigger", "tool", {
    shortcuts: [{ key: "]", shift: true }],
    keywords: ["brush", "size", "bigger", "wider"],
  }),
  d("tool.brushSmaller", "cmd.brushSmaller", "tool", {
    shortcuts: [{ key: "[", shift: true }],
    keywords: ["brush", "size", "smaller", "finer"],
  }),
  d("color.showPickerAtPoint", "cmd.pickAtPoint", "palette", { contexts: ["cell"] }),
  d("color.swapLastTwo", "cmd.swapColor", "palette", { shortcuts: [{ key: "x" }] }),
  d("color.prev", "cmd.prevColor", "palette", { shortcuts: [{ key: "[" }], repeat: true }),
  d("color.next", "cmd.nextColor", "palette", { shortcuts: [{ key: "]" }], repeat: true }),
  d("color.whereUsed", "cmd.whereUsed", "palette", { shortcuts: [{ key: "h" }], contexts: ["swatch", "cell"] }),
  d("color.add", "cmd.addColor", "palette"),
  d("color.addRgb", "cmd.addColor", "palette", { hidden: true }),
  d("color.shadeFor", "cmd.editColor", "palette", { hidden: true }),
  d("color.edit", "cmd.editColor", "palette", { contexts: ["swatch"] }),
  d("color.replace", "cmd.replaceColor", "palette", {
    contexts: ["swatch", "cell"],
    keywords: ["swap color", "change color", "recolor"],
  }),
  d("color.merge", "cmd.mergeColor", "palette", {
    contexts: ["swatch", "cell"],
    keywords: ["merge colors", "merge into", "combine colors", "join colors", "fewer colors"],
  }),
  d("color.selectAll", "cmd.selectColor", "palette", { contexts: ["swatch", "cell"] }),
  d("color.removeFromChart", "cmd.removeFromChart", "palette", { contexts: ["swatch"] }),
  d("color.makeBackground", "cmd.makeBackground", "palette", { contexts: ["swatch"] }),
  d("color.delete", "cmd.deleteColor", "palette", { contexts: ["swatch"] }),
  d("color.moveLeft", "cmd.moveColorLeft", "palette", {
    shortcuts: [{ key: "ArrowLeft", mod: true }],
    contexts: ["swatch"],
  }),
  d("color.moveRight", "cmd.moveColorRight", "palette", {
    shortcuts: [{ key: "ArrowRight", mod: true }],
    contexts: ["swatch"],
  }),
  d("color.clearUnused", "cmd.clearUnused", "palette", { advanced: true }),
  d("view.zoomIn", "cmd.zoomIn", "view", {
    icon: "zoom-in",
    shortcuts: [
      { key: "=", mod: true },
      { key: "+", mod: true },
      { key: "=", mod: true, shift: true },
      { key: "+", mod: true, shift: true },
    ],
    repeat: true,
  }),
  d("view.zoomOut", "cmd.zoomOut", "view", { icon: "zoom-out", shortcuts: [{ key: "-", mod: true }], repeat: true }),
  d("view.zoomFit", "cmd.zoomFit", "view", { icon: "maximize", shortcuts: [{ key: "0", mod: true }] }),
  d("view.zoom100", "cmd.zoomActual", "view", { shortcuts: [{ key: "1", mod: true }] }),
  d("view.actualSize", "cmd.view.actualSize", "view", { keywords: ["real size", "physical", "life size", "inches"] }),
  d("view.zoomSelection", "cmd.zoomSelection", "view", {
    shortcuts: [{ key: "2", mod: true }],
    contexts: ["selection"],
  }),
  d("view.setZoom", "cmd.setZoom", "view", { hidden: true }),
  d("view.panLeft", "cmd.panLeft", "view", {
    shortcuts: [{ key: "ArrowLeft", mod: true }],
    hidden: true,
    repeat: true,
  }),
  d("view.panRight", "cmd.panRight", "view", {
    shortcuts: [{ key: "ArrowRight", mod: true }],
    hidden: true,
    repeat: true,
  }),
  d("view.panUp", "cmd.panUp", "view", {
    shortcuts: [{ key: "ArrowUp", mod: true, platforms: ["windows", "linux"] }],
    hidden: true,
    repeat: true,
  }),
  d("view.panDown", "cmd.panDown", "view", {
    shortcuts: [{ key: "ArrowDown", mod: true, platforms: ["windows", "linux"] }],
    hidden: true,
    repeat: true,
  }),
  d("view.inspector", "cmd.inspector", "view"),
  d("view.history", "cmd.panel.history", "view", { advanced: true }),
  d("view.showSymbols", "cmd.showSymbols", "view"),
  d("view.finishedLook", "cmd.finishedLook", "view", { shortcuts: [{ key: "\\" }] }),
  d("view.displayMode", "cmd.displayMode", "view", { advanced: true }),
  d("view.gridlines", "cmd.gridlines", "view", { advanced: true }),
  d("view.majorEvery", "cmd.majorEvery", "view", { advanced: true, hidden: true }),
  d("view.rulers", "cmd.rulers", "view"),
  d("view.rulerUnits", "cmd.rulerUnits", "view", { advanced: true, hidden: true }),
  d("view.noStitch", "cmd.noStitch.show", "view"),
  d("view.c2cDiagonals", "cmd.c2cDiagonals", "view"),
  d("view.spotlight", "cmd.spotlight", "view", {
    shortcuts: [{ key: "h", mod: true, shift: true }],
    keywords: ["closed", "gap", "outline", "corner"],
  }),
  d("chart.settings", "cmd.chartSettings", "chart"),
  d("chart.changeSize", "cmd.changeSize", "chart", {
    keywords: ["resize", "stitches", "tiles", "blocks", "rows", "columns"],
  }),
  d("chart.trim", "cmd.trim", "chart"),
  d("chart.cropToSelection", "cmd.cropToSelection", "chart", { contexts: ["selection"] }),
  d("chart.addRowsColumns", "cmd.addRowsColumns", "chart", {
    keywords: ["top", "bottom", "left", "right", "tiles", "blocks", "stitches", "insert"],
  }),
  d("chart.addRowTop", "cmd.addRowTop", "chart", { hidden: true }),
  d("chart.addRowBottom", "cmd.addRowBottom", "chart", { hidden: true }),
  d("chart.addColLeft", "cmd.addColLeft", "chart", { hidden: true }),
  d("chart.addColRight", "cmd.addColRight", "chart", { hidden: true }),
  d("chart.insertRowAbove", "cmd.insertRowAbove", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.insertRowBelow", "cmd.insertRowBelow", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.insertColLeft", "cmd.insertColLeft", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.insertColRight", "cmd.insertColRight", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.deleteRow", "cmd.deleteRow", "chart"),
  d("chart.deleteRowHere", "cmd.deleteRow", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.deleteCol", "cmd.deleteCol", "chart"),
  d("chart.deleteColHere", "cmd.deleteCol", "chart", { contextOnly: true, contexts: ["cell"] }),
  d("chart.selectRow", "cmd.selectRow", "chart", { contexts: ["cell"] }),
  d("chart.selectCol", "cmd.selectCol", "chart", { contexts: ["cell"] }),
  d("chart.craft", "cmd.changeCraft", "chart", { hidden: true }),
  d("canvas.cursorLeft", "cmd.cursor.left", "edit", { shortcuts: [{ key: "ArrowLeft" }], hidden: true, repeat: true }),
  d("canvas.cursorRight", "cmd.cursor.right", "edit", {
    shortcuts: [{ key: "ArrowRight" }],
    hidden: true,
    repeat: true,
  }),
  d("canvas.cursorUp", "cmd.cursor.up", "edit", { shortcuts: [{ key: "ArrowUp" }], hidden: true, repeat: true }),
  d("canvas.cursorDown", "cmd.cursor.down", "edit", { shortcuts: [{ key: "ArrowDown" }], hidden: true, repeat: true }),
  d("canvas.cursorLeft10", "cmd.cursor.left10", "edit", {
    shortcuts: [{ key: "ArrowLeft", shift: true }],
    hidden: true,
    repeat: true,
  }),
  d("canvas.cursorRight10", "cmd.cursor.right10", "edit", {
    shortcuts: [{ key: "ArrowRight", shift: true }],
    hidden: true,
    repeat: true,
  }),
  d("canvas.cursorUp10", "cmd.cursor.up10", "edit", {
    shortcuts: [{ key: "ArrowUp", shift: true }],
    hidden: true,
    repeat: true,
  }),
  d("canvas.cursorDown10", "cmd.cursor.down10", "edit", {
    shortcuts: [{ key: "ArrowDown", shift: true }],
    hidden: true,
    repeat: true,
  }),
  d("canvas.rowStart", "cmd.cursor.rowStart", "edit", { shortcuts: [{ key: "Home" }], hidden: true }),
  d("canvas.rowEnd", "cmd.cursor.rowEnd", "edit", { shortcuts: [{ key: "End" }], hidden: true }),
  d("canvas.topLeft", "cmd.cursor.topLeft", "edit", {
    shortcuts: [
      { key: "Home", mod: true, platforms: ["windows", "linux"] },
      { key: "ArrowUp", mod: true, platforms: ["macos"] },
    ],
    hidden: true,
  }),
  d("canvas.bottomRight", "cmd.cursor.bottomRight", "edit", {
    shortcuts: [
      { key: "End", mod: true, platforms: ["windows", "linux"] },
      { key: "ArrowDown", mod: true, platforms: ["macos"] },
    ],
    hidden: true,
  }),
  d("canvas.pageUp", "cmd.cursor.pageUp", "edit", { shortcuts: [{ key: "PageUp" }], hidden: true, repeat: true }),
  d("canvas.pageDown", "cmd.cursor.pageDown", "edit", { shortcuts: [{ key: "PageDown" }], hidden: true, repeat: true }),
  d("canvas.apply", "cmd.applyAtCursor", "edit", { shortcuts: [{ key: "Enter" }], hidden: true }),
  d("canvas.contextMenu", "cmd.contextMenu", "edit", { hidden: true }),
  d("canvas.fillHere", "cmd.fillHere", "edit", { contexts: ["cell"] }),
  d("canvas.pasteHere", "cmd.pasteHere", "edit", { contexts: ["cell"] }),
  d("chart.closeLines", "cmd.closeLines", "chart", {
    contexts: ["canvas", "selection"],
    keywords: ["close lines", "broken outline", "gaps", "backstitch"],
  }),
  d("edit.outline", "cmd.outline", "edit", {
    contexts: ["canvas", "selection"],
    keywords: ["outline", "border around", "edge", "frame"],
  }),
  d("edit.outline.apply", "outline.apply", "edit", { hidden: true }),
  d("edit.outline.cancel", "outline.cancel", "edit", { hidden: true }),
  d("chart.shade", "shading.title", "chart", {
    contexts: ["canvas", "selection"],
    keywords: ["shade", "shadow", "highlight", "light", "3D"],
  }),
  d("chart.enhance", "cmd.enhance", "chart", {
    contexts: ["canvas", "selection"],
    keywords: [
      "tidy",
      "smooth",
      "straighten",
      "clean up",
      "fix",
      "fewer color changes",
      "fewer colour changes",
      "color changes",
      "bobbins",
      "ends",
    ],
  }),
  d("chart.enhance.apply", "enhance.apply", "chart", { hidden: true }),
  d("chart.enhance.cancel", "enhance.leaveIt", "chart", { hidden: true }),
  d("chart.enhance.nextPlace", "enhance.next", "chart", { hidden: true }),
  d("chart.enhance.prevPlace", "enhance.previous", "chart", { hidden: true }),
  d("chart.enhance.putBack", "enhance.putBack", "chart", { hidden: true }),
  d("instructions.toggle", "cmd.instructions", "instructions"),
  d("instructions.copyRow", "cmd.instructions.copyRow", "instructions", { shortcuts: [{ key: "c", mod: true }] }),
  d("instructions.copyAll", "cmd.instructions.copyAll", "instructions", {
    shortcuts: [{ key: "c", mod: true, shift: true }],
  }),
  d("instructions.copyMarkdown", "cmd.instructions.copyMarkdown", "instructions"),
  d("progress.toggle", "bigAction.progress", "instructions"),
  d("progress.trackFromHere", "instructions.trackFromHere", "instructions", { contexts: ["stitchAlong"] }),
  d("instructions.prevRow", "cmd.instructions.prevRow", "instructions", { hidden: true }),
  d("instructions.nextRow", "cmd.instructions.nextRow", "instructions", { hidden: true }),
  d("color.select1", "cmd.colorN", "palette", { shortcuts: [{ key: "1" }], hidden: true }),
  d("color.select2", "cmd.colorN", "palette", { shortcuts: [{ key: "2" }], hidden: true }),
  d("color.select3", "cmd.colorN", "palette", { shortcuts: [{ key: "3" }], hidden: true }),
  d("color.select4", "cmd.colorN", "palette", { shortcuts: [{ key: "4" }], hidden: true }),
  d("color.select5", "cmd.colorN", "palette", { shortcuts: [{ key: "5" }], hidden: true }),
  d("color.select6", "cmd.colorN", "palette", { shortcuts: [{ key: "6" }], hidden: true }),
  d("color.select7", "cmd.colorN", "palette", { shortcuts: [{ key: "7" }], hidden: true }),
  d("color.select8", "cmd.colorN", "palette", { shortcuts: [{ key: "8" }], hidden: true }),
  d("color.select9", "cmd.colorN", "palette", { shortcuts: [{ key: "9" }], hidden: true }),
  d("color.select10", "cmd.colorN", "palette", { shortcuts: [{ key: "0" }], hidden: true }),
  d("color.check", "cmd.colorCheck", "palette", { keywords: SEE_COLORS_WORDS.slice(0, 7) }),
  d("view.seeColorsAs.normal", "cmd.seeColorsAs.normal", "view", { keywords: [...SEE_COLORS_WORDS, "vision"] }),
  d("view.seeColorsAs.protan", "cmd.seeColorsAs.protan", "view", { keywords: [...SEE_COLORS_WORDS, "vision"] }),
  d("view.seeColorsAs.deutan", "cmd.seeColorsAs.deutan", "view", { keywords: [...SEE_COLORS_WORDS, "vision"] }),
  d("view.seeColorsAs.tritan", "cmd.seeColorsAs.tritan", "view", { keywords: [...SEE_COLORS_WORDS, "vision"] }),
  d("view.seeColorsAs.gray", "cmd.seeColorsAs.gray", "view", { keywords: [...SEE_COLORS_WORDS, "photocopy"] }),
  d("color.materials", "materials.cmd", "palette", {
    hintKey: "materials.cmd.hint",
    keywords: ["cost", "price", "materials", "how much yarn", "yardage", "skeins", "swatch", "what will it cost"],
  }),
  d("color.useYarnFrom", "cmd.useYarnFrom", "palette", {
    keywords: [
      "yarn brand",
      "use yarn from",
      "change brand",
      "match all colors",
      "match every color",
      "convert to yarn",
      "whole chart yarn",
    ],
  }),
  d("readAloud.toggle", "cmd.readAloud", "instructions", {
    keywords: ["read aloud", "speak", "hands-free", "hands free", "voice", "out loud", "talk"],
  }),
  d("readAloud.next", "cmd.readAloud.next", "instructions", {
    shortcuts: [{ key: "n" }, { key: "ArrowRight" }, { key: "ArrowDown" }, { key: "PageDown" }],
    hidden: true,
  }),
  d("readAloud.back", "cmd.readAloud.back", "instructions", {
    shortcuts: [{ key: "b" }, { key: "ArrowLeft" }, { key: "ArrowUp" }, { key: "PageUp" }],
    hidden: true,
  }),
  d("readAloud.repeat", "cmd.readAloud.repeat", "instructions", { shortcuts: [{ key: "r" }], hidden: true }),
  d("readAloud.pause", "cmd.readAloud.pause", "instructions", { shortcuts: [{ key: "p" }], hidden: true }),
  d("readAloud.stop", "cmd.readAloud.stop", "instructions", { shortcuts: [{ key: "Escape" }], hidden: true }),
  d("readAloud.listen", "cmd.readAloud.listen", "instructions", {
    keywords: ["voice", "hands-free", "say next", "microphone", "listen"],
  }),
  d("readAloud.talk", "cmd.readAloud.talk", "instructions", { shortcuts: [{ key: "m" }], hidden: true }),
];

/**
 * The keys of the layers list while it has focus, each running a command
 * of this table on the active layer. The list handles its plain keys
 * itself (the window's dispatcher leaves them to it), so they are listed
 * here; the layer commands' own chords follow them.
 */
export const LAYER_LIST_KEYS: readonly ListKey[] = [
  { key: "ArrowUp", command: "layers.next" },
  { key: "ArrowDown", command: "layers.previous" },
  { key: "ArrowUp", mod: true, command: "layers.moveUp" },
  { key: "ArrowDown", mod: true, command: "layers.moveDown" },
  { key: " ", command: "layers.toggleVisible" },
  { key: "F2", command: "layers.rename" },
  { key: "Enter", command: "layers.rename" },
  { key: "Delete", command: "layers.delete" },
  { key: "Backspace", command: "layers.delete" },
  ...EDITOR_COMMANDS.filter((c) => c.id.startsWith("layers.")).flatMap((c) =>
    (c.shortcuts ?? []).filter((s) => s.mod && !s.platforms).map((s) => ({ key: s.key, mod: true, command: c.id })),
  ),
];
