// The pattern maker's drawings: the garment's schematic preview and its measurement diagram.
export { SchematicPreview } from "./schematic/SchematicPreview";
export type { SchematicPreviewProps } from "./schematic/SchematicPreview";
export { MeasureDiagram } from "./schematic/MeasureDiagram";
export type { DiagramNumber, MeasureDiagramProps } from "./schematic/MeasureDiagram";
export type { TextureGauge } from "./schematic/GarmentShapes";
