// The pattern maker: its screen in the start tab, and its drawings (the garment's schematic preview and its
// measurement diagram).
export { PatternMakerScreen, type PatternMakerScreenProps } from "./PatternMakerScreen";
export { SchematicPreview } from "./schematic/SchematicPreview";
export type { SchematicPreviewProps } from "./schematic/SchematicPreview";
export { MeasureDiagram } from "./schematic/MeasureDiagram";
export type { DiagramNumber, MeasureDiagramProps } from "./schematic/MeasureDiagram";
export type { TextureGauge } from "./schematic/GarmentShapes";
// Combining a garment saved as separate piece files.
export { CombineDialog, GarmentPiecePanel } from "./combine";
// The finished garment beside a garment piece and in its dialog.
export {
  asGarmentRef,
  FinishedDialog,
  FinishedPreview,
  FinishedPreviewToggle,
  useGarmentScene,
  type FinishedCore,
  type GarmentRef,
  type GarmentSceneState,
} from "./finished";
