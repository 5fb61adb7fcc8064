// The parts the photo measuring tools share: the photo intake, the photo
// stage with its taps and shapes, the markers, and what a failed vision
// call says; and the skein and gauge dialogs.
export { PhotoIntake, type PhotoIntakeProps } from "./PhotoIntake";
export {
  PHOTO_DISPLAY_SIDE,
  usePhotoInput,
  type PhotoInput,
  type PhotoInputDeps,
  type PhotoInputOptions,
} from "./photo-input";
export { PhotoStage, type PhotoStageProps, type StagePicture } from "./PhotoStage";
export { PhotoMarker, type PhotoMarkerProps } from "./PhotoMarker";
export type { StageShape, StageTone } from "./StageOverlay";
export { fitStage, MAX_STAGE_RATIO } from "./stage-fit";
export { visionFailureText } from "./failure";
export { PHOTO_TOOLS_TEXT_EN } from "./text.en";
export { SkeinDialog, type SkeinDialogProps } from "./skein/SkeinDialog";
export { skeinDialogs, type SkeinDialogWiring } from "./skein/wiring";
export { GaugeDialog, type GaugeDialogProps } from "./gauge/GaugeDialog";
export { gaugeDialogs, type GaugeDialogWiring } from "./gauge/wiring";
