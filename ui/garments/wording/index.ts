export { englishGarmentWording, garmentWordingOver } from "./wording";
export type { GarmentWording, GarmentWordingParams } from "./wording";
export { GARMENT_WORDING_FAMILIES, GARMENT_WORDING_TABLE } from "./table";
export type { GarmentWordingFamily } from "./table";
