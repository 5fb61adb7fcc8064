export { assembleGarment } from "./assemble";
export type { AssembledGarment, PieceChart } from "./assemble";
export { assemblyRecipe } from "./recipe";
export type { AssemblyRecipe, AssemblyRecipeRow } from "./recipe";
export { verifyPieceInstructions } from "./verify";
export type { PieceVerification } from "./verify";
