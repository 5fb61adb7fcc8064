// The garment step's rules: the cards in their groups, the picture of a
// card, the card in focus, moving through the list, and the sizes a card
// covers.
import {
  defaultEngine,
  engineFor,
  findGarmentEngine,
  GARMENT_CARDS,
  screenRecord,
  type GarmentAudience,
  type GarmentCard,
} from "../../../garments";
import { cardAvailable } from "./state";
import type { PatternMakerState } from "./types";

export type CardGroup = "tops" | "bottoms" | "accessories" | "garments" | "soon";

export const GROUP_ORDER: readonly CardGroup[] = ["tops", "bottoms", "accessories", "garments", "soon"];

const GROUP_OF_ICON: Readonly<Record<string, CardGroup>> = {
  jacket: "tops",
  pullover: "tops",
  cardigan: "tops",
  poncho: "tops",
  pants: "bottoms",
  skirt: "bottoms",
  overalls: "bottoms",
  hat: "accessories",
  scarf: "accessories",
};

export interface ListedCard {
  readonly card: GarmentCard;
  readonly available: boolean;
}

export interface CardGroupList {
  readonly group: CardGroup;
  readonly cards: readonly ListedCard[];
}

/** The cards in their groups, in the groups' order; empty groups are left out. */
export function groupedCards(cards: readonly GarmentCard[] = GARMENT_CARDS): CardGroupList[] {
  const listed = cards.map((card) => ({ card, available: cardAvailable(card.id) }));
  const groupOf = ({ card, available }: ListedCard): CardGroup =>
    available ? (GROUP_OF_ICON[card.icon] ?? "garments") : "soon";
  return GROUP_ORDER.map((group) => ({ group, cards: listed.filter((entry) => groupOf(entry) === group) })).filter(
    (entry) => entry.cards.length > 0,
  );
}

/** The cards as the list shows them, group after group. */
export const listOrder = (groups: readonly CardGroupList[]): ListedCard[] => groups.flatMap((group) => group.cards);

/** The card in focus: the state's when available, else the first available card; none when no card is. */
export function focusedCard(groups: readonly CardGroupList[], cardId: string | null): string | null {
  const available = listOrder(groups).filter((entry) => entry.available);
  return (available.find((entry) => entry.card.id === cardId) ?? available[0])?.card.id ?? null;
}

export type ListKey = "ArrowDown" | "ArrowUp" | "Home" | "End";

/** The available card a key reaches from a card: the next or previous (stopping at the ends), the first or last. */
export function cardByKey(groups: readonly CardGroupList[], from: string, key: ListKey): string {
  const available = listOrder(groups)
    .filter((entry) => entry.available)
    .map((entry) => entry.card.id);
  const at = available.indexOf(from);
  if (available.length === 0) return from;
  switch (key) {
    case "Home":
      return available[0];
    case "End":
      return available[available.length - 1];
    case "ArrowDown":
      return available[Math.min(available.length - 1, at + 1)];
    case "ArrowUp":
      return available[Math.max(0, at < 0 ? 0 : at - 1)];
  }
}

/** The audience and style the state shows for a card: the chosen engine's when it is the card's. */
function lookOf(state: Pick<PatternMakerState, "engineId">, cardId: string) {
  const chosen = screenRecord(state.engineId);
  const record = chosen?.cardId === cardId ? chosen : screenRecord(defaultEngine(cardId) ?? "");
  return { audience: record?.audience, style: record?.style };
}

/** The picture of a card as the state shows it, by card, audience and style. */
export function pictureOf(cardId: string, state: Pick<PatternMakerState, "engineId">): string {
  const { audience, style } = lookOf(state, cardId);
  switch (cardId) {
    case "varsity":
      return audience === "womens" ? "varsity-womens" : audience === "childrens" ? "varsity-kids" : "varsity-jacket";
    case "pullover":
      return audience === "childrens" ? "pullover-kids" : "pullover-mens";
    case "cardigan":
      return "cardigan-mens";
    case "hat":
      return style === "slouchy" ? "slouchy-hat" : style === "earflap" ? "earflap-hat" : "beanie";
    case "scarf":
      return style === "wrap" ? "wrap" : style === "infinity" ? "infinity-scarf" : "scarf";
    case "poncho":
      return audience === "childrens" ? "poncho-kids" : style === "twoRectangle" ? "poncho-two-panel" : "poncho-circle";
    case "pants":
      return audience === "childrens" ? "lounge-pants-kids" : "lounge-pants-adult";
    default:
      return cardId;
  }
}

const BACKDROPS: Readonly<Record<string, string>> = {
  beanie: "#ede4d7",
  "cardigan-mens": "#ece3d6",
  dress: "#f9e7d6",
  "earflap-hat": "#efe4d4",
  "infinity-scarf": "#ede3d5",
  "lounge-pants-adult": "#eae5d9",
  "lounge-pants-kids": "#eae3d6",
  overalls: "#fbe7d7",
  "poncho-circle": "#e4d9cb",
  "poncho-kids": "#eae2d7",
  "poncho-two-panel": "#ece3d5",
  "pullover-kids": "#e8ddd0",
  "pullover-mens": "#eae1d1",
  scarf: "#ede5da",
  skirt: "#f8e4ce",
  "slouchy-hat": "#f0e5d5",
  "varsity-jacket": "#ecddce",
  "varsity-kids": "#eddecd",
  "varsity-womens": "#eddccc",
  wrap: "#e8e0d5",
  zipHoodHoodie: "#fee3d1",
};

/** The colour shown behind a picture. */
export const backdropOf = (picture: string): string => BACKDROPS[picture] ?? "#ecddce";

/** The wording key of a picture's text alternative. */
export const pictureAltKey = (picture: string): string =>
  picture === "varsity-jacket" ? "pm.garment.varsity.alt" : `pm.garment.img.${picture}.alt`;

/** The engine each picture is drawn from. */
export const PICTURE_ENGINES: Readonly<Record<string, string>> = {
  "varsity-jacket": "varsity-jacket-mens",
  "varsity-womens": "varsity-jacket-womens",
  "varsity-kids": "varsity-jacket-kids",
  "pullover-mens": "pullover-sweater-mens",
  "pullover-kids": "pullover-sweater-kids",
  "cardigan-mens": "cardigan-mens",
  beanie: "beanie-hat",
  "slouchy-hat": "slouchy-hat",
  "earflap-hat": "earflap-hat",
  scarf: "scarf",
  "infinity-scarf": "infinity",
  wrap: "wrap",
  "poncho-circle": "poncho-circular-mens",
  "poncho-two-panel": "poncho-two-rectangle-mens",
  "poncho-kids": "poncho-two-rectangle-kids",
  "lounge-pants-adult": "lounge-pants-adult",
  "lounge-pants-kids": "lounge-pants-kids",
  dress: "fit-flare-dress-womens",
  skirt: "skirt-womens",
  overalls: "overalls-adult",
  zipHoodHoodie: "zip-hood-hoodie",
};

/** The order "Sizes included" names the audiences in. */
const SIZE_AUDIENCES: readonly GarmentAudience[] = ["mens", "womens", "adults", "everyone", "childrens"];

/** One part of "Sizes included": an audience with its first and last size. */
export interface SizeRange {
  readonly audience: GarmentAudience;
  readonly from: string;
  readonly to: string;
  /** The sizes are named in size words. */
  readonly words: boolean;
}

/** The sizes a card covers (its sizes of the audience's first engine), per audience that has an engine, in the order men's, women's, adults, all ages, children's. */
export function sizesIncluded(card: GarmentCard): SizeRange[] {
  return SIZE_AUDIENCES.filter((audience) => card.audiences.includes(audience)).flatMap((audience) => {
    const engineId = engineFor(card.id, audience);
    const sizes = (engineId && findGarmentEngine(engineId)?.sizes) || [];
    if (sizes.length === 0) return [];
    return [
      { audience, from: sizes[0], to: sizes[sizes.length - 1], words: screenRecord(engineId!)?.sizeWords === true },
    ];
  });
}
