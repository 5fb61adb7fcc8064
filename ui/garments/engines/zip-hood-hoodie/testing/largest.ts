// The most letters a size takes in each area, for the tests and the bench:
// each area's own most, the chest's held to as many as split about the zip
// at scale 1.
import type { GarmentInput } from "../../../framework";
import type { GarmentGauge } from "../../../sizes";
import { hoodieGeometry } from "../geometry";
import { isHoodFailure } from "../hood";
import { hoodieInputs } from "../inputs";
import { isLetteringFailure } from "../lettering";
import { chestScale, hoodieLettering, hoodOf } from "../pieces";

const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/** The first n characters of A–Z and 0–9. */
export const lettersOf = (n: number) => ALPHABET.slice(0, n);

/** The input of a size (at a gauge) with the most letters each of its four areas takes. */
export function largestLetters(size: string, gauge?: GarmentGauge): GarmentInput {
  const inputs = hoodieInputs({ size, ...(gauge && { gauge }) })!;
  const g = hoodieGeometry(inputs);
  const hood = hoodOf(inputs, g);
  if (isHoodFailure(hood)) throw new Error(`${size}: ${hood}`);
  const layout = hoodieLettering(inputs, g, hood);
  if (isLetteringFailure(layout)) throw new Error(`${size}: ${layout.code}`);
  const { areas } = layout;
  let chest = areas.chest.maxCharacters;
  while (chest > 0 && chestScale(chest, inputs.spi, g) < 1) chest -= 1;
  return {
    size,
    ...(gauge && { gauge }),
    letterChest: lettersOf(chest),
    letterHood: lettersOf(areas.hood.maxCharacters),
    letterHoodBack: lettersOf(areas.hoodBack.maxCharacters),
    letterSleeve: lettersOf(areas.sleeve.maxCharacters),
  };
}
