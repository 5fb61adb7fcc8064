// The assembly text of a garment: how its pieces are put together, from
// the recipe the pattern maker builds.
import { GARMENT_ROW_WORDING_US, text, type GarmentParams, type GarmentRowWording } from "./row-wording";

/** What the assembly text needs of a garment's assembly recipe. */
export interface AssemblyTextRecipe {
  readonly pieces: readonly { readonly name: string; readonly qty: number }[];
  readonly steps: readonly { readonly key: string; readonly params?: GarmentParams }[];
}

/** The heading, the check before sewing, the pieces with their counts and the numbered steps, a line each. */
export function assemblyText(recipe: AssemblyTextRecipe, table: GarmentRowWording = GARMENT_ROW_WORDING_US): string {
  const pieces = recipe.pieces.map((piece) => `${piece.name} (${piece.qty})`).join(", ");
  return [
    text(table, "assembly.heading"),
    text(table, "assembly.verify"),
    text(table, "assembly.inventory", { pieces }),
    ...recipe.steps.map((step, i) => `${i + 1}. ${text(table, step.key, step.params)}`),
  ].join("\n");
}
