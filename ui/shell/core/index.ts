// The application object and its React context: what every part of the
// shell and every screen receives, and nothing that wires them together.
export type { AppCore, LetteringFonts, MenuApi } from "./app-core";
export {
  CoreProvider,
  useCore,
  useOptionalCore,
  useSettings,
  useDocuments,
  useOverlays,
  useLayout,
} from "./core-context";
export { editorStrings } from "./editor-strings";
export { preloadWhenIdle } from "./preload";
