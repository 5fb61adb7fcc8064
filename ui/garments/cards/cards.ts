// The garment cards of the picker, in the order it shows them.
import { deepFreeze } from "../engines";
import type { GarmentCard } from "./types";

const card = (
  id: string,
  icon: string,
  audiences: GarmentCard["audiences"],
  styles: GarmentCard["styles"] = [],
  illustrated = false,
): GarmentCard => ({ id, icon, illustrated, audiences, styles });

const TOPS = ["mens", "womens", "childrens"] as const;

export const GARMENT_CARDS: readonly GarmentCard[] = deepFreeze([
  card("varsity", "jacket", TOPS, [], true),
  card("pullover", "pullover", TOPS),
  card("cardigan", "cardigan", TOPS, ["vNeck", "hood"]),
  card("hat", "hat", ["everyone"], ["beanie", "slouchy", "earflap"]),
  card("scarf", "scarf", ["everyone"], ["scarf", "infinity", "wrap"]),
  card("poncho", "poncho", TOPS, ["twoRectangle", "circular"]),
  card("pants", "pants", ["adults", "childrens"]),
  card("skirt", "skirt", ["womens", "childrens"]),
  card("dress", "dress", ["womens", "childrens"]),
  card("overalls", "overalls", ["adults", "childrens"]),
  card("zipHoodHoodie", "cardigan", ["adults"]),
]);

/** The card of an id, or undefined. */
export const garmentCard = (id: string): GarmentCard | undefined => GARMENT_CARDS.find((entry) => entry.id === id);
