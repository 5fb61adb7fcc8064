// The folders whose modules do nothing when loaded: they only declare
// functions, classes, components and tables. The bundler is told so
// (vite.config.ts) and leaves out every module of theirs that nothing uses,
// even one an index re-exports, so the start's script carries only the parts
// the start screen calls, and what only a screen loaded later uses goes with
// that screen. A module that imports a style sheet is kept wherever it is
// reached, the sheet being its effect. A module of theirs imported for its
// effect alone would be left out with them; the source-tree test refuses
// such an import.
export const LOAD_PURE_FOLDERS = [
  "base",
  "document",
  "render",
  "photo",
  "print",
  "instructions",
  "close-lines",
  "chart-tools",
  "seller",
  "sharing",
  "fonts",
  "lettering",
  "clipart",
  "templates",
  "garments",
  "yarn",
  "vision",
  "pdf",
  "shell",
] as const;
