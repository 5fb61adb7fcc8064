// The chart editor as the host loads it: the component, its English texts,
// the controller and the host contract.
export { Editor } from "./component/Editor";
export { EDITOR_STRINGS_EN } from "./component/strings";
export { EditorContext, useEditor, type EditorContextValue } from "./view-kit/context";
export { EditorController, type ControllerOptions } from "./controller/controller";
export type { EditorUiState, MirrorMode } from "./core/ui-state";
export {
  EDITOR_SETTINGS_DEFAULTS,
  type EditorProps,
  type EditorSettings,
  type FontPackageFiles,
  type HostMenuEntry,
  type HostMenuRequest,
  type HostToast,
  type PickedFontFile,
  type ProgressHistory,
  type ReadAloudHost,
} from "./host/props";
export type { EditorStatus } from "./host/status";
export {
  asListenFailure,
  listenOutcomeFrom,
  quietMinutesFrom,
  type ListenAdapter,
  type ListenCommand,
  type ListenOutcome,
  type ListenSession,
} from "./read-aloud";
export type { DisplayMemory } from "./display/memory";
