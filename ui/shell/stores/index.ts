export {
  StatusStore,
  sameApartFromCursorCell,
  type EditorStatus,
  type MirrorMode,
  type StatusMap,
} from "./status-store";
export { DiagnosticsStore, type Diagnostics } from "./diagnostics-store";
export { LayoutStore, layoutFor, type LayoutClass, type WindowLayout } from "./layout-store";
export { ListeningStore } from "./listening-store";
