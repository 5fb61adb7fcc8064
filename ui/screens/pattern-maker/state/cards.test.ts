import { describe, expect, it } from "vitest";
import { GARMENT_CARDS, garmentCard, type GarmentCard } from "../../../garments";
import {
  backdropOf,
  cardByKey,
  focusedCard,
  groupedCards,
  pictureAltKey,
  pictureOf,
  sizesIncluded,
  type CardGroupList,
} from "./cards";

const card = (id: string) => garmentCard(id)!;

/** A list with cards that are coming soon between and after the available ones. */
const MIXED: CardGroupList[] = [
  {
    group: "tops",
    cards: [
      { card: card("varsity"), available: true },
      { card: card("pullover"), available: false },
      { card: card("cardigan"), available: true },
    ],
  },
  { group: "soon", cards: [{ card: card("hat"), available: false }] },
];

describe("the garment list", () => {
  it("groups the cards by kind, in the groups' order", () => {
    expect(groupedCards().map(({ group, cards }) => [group, cards.map((entry) => entry.card.id)])).toEqual([
      ["tops", ["varsity", "pullover", "cardigan", "poncho", "zipHoodHoodie"]],
      ["bottoms", ["pants", "skirt", "overalls"]],
      ["accessories", ["hat", "scarf"]],
      ["garments", ["dress"]],
    ]);
  });

  it("puts a card without an offered engine under Coming soon", () => {
    const unknown: GarmentCard = { id: "cape", icon: "cape", illustrated: false, audiences: ["adults"], styles: [] };
    expect(groupedCards([GARMENT_CARDS[0], unknown]).map((group) => group.group)).toEqual(["tops", "soon"]);
  });

  it.each([
    ["no chosen card gives the first available card of the first group", null, "varsity"],
    ["a chosen available card stays", "cardigan", "cardigan"],
    ["a chosen card that is coming soon gives way", "pullover", "varsity"],
  ])("%s", (_case, chosen, expected) => {
    expect(focusedCard(MIXED, chosen)).toBe(expected);
  });

  it.each([
    ["varsity", "ArrowDown", "cardigan"],
    ["cardigan", "ArrowDown", "cardigan"],
    ["cardigan", "ArrowUp", "varsity"],
    ["varsity", "ArrowUp", "varsity"],
    ["cardigan", "Home", "varsity"],
    ["varsity", "End", "cardigan"],
  ] as const)("from %s, %s reaches %s, skipping the cards coming soon", (from, key, expected) => {
    expect(cardByKey(MIXED, from, key)).toBe(expected);
  });
});

describe("card pictures", () => {
  it.each([
    ["varsity", "varsity-jacket-womens", "varsity-womens"],
    ["varsity", "varsity-jacket-kids", "varsity-kids"],
    ["varsity", "varsity-jacket-mens", "varsity-jacket"],
    ["varsity", "beanie-hat", "varsity-jacket"],
    ["pullover", "pullover-sweater-kids", "pullover-kids"],
    ["pullover", "varsity-jacket-mens", "pullover-mens"],
    ["cardigan", "cardigan-mens", "cardigan-mens"],
    ["hat", "slouchy-hat", "slouchy-hat"],
    ["hat", "earflap-hat", "earflap-hat"],
    ["hat", "varsity-jacket-mens", "beanie"],
    ["scarf", "wrap", "wrap"],
    ["scarf", "infinity", "infinity-scarf"],
    ["scarf", "scarf", "scarf"],
    ["poncho", "poncho-circular-kids", "poncho-kids"],
    ["poncho", "poncho-two-rectangle-womens", "poncho-two-panel"],
    ["poncho", "poncho-circular-mens", "poncho-circle"],
    ["pants", "lounge-pants-kids", "lounge-pants-kids"],
    ["pants", "lounge-pants-adult", "lounge-pants-adult"],
    ["dress", "fit-flare-dress-girls", "dress"],
    ["zipHoodHoodie", "zip-hood-hoodie", "zipHoodHoodie"],
  ])("the %s card on %s shows %s", (cardId, engineId, picture) => {
    expect(pictureOf(cardId, { engineId })).toBe(picture);
  });

  it("take their backdrops and text alternatives by picture", () => {
    expect([backdropOf("varsity-womens"), backdropOf("zipHoodHoodie"), backdropOf("unknown")]).toEqual([
      "#eddccc",
      "#fee3d1",
      "#ecddce",
    ]);
    expect([pictureAltKey("varsity-jacket"), pictureAltKey("wrap")]).toEqual([
      "pm.garment.varsity.alt",
      "pm.garment.img.wrap.alt",
    ]);
  });
});

describe("sizes included", () => {
  it.each([
    [
      "varsity",
      [
        ["mens", "XS", "5X"],
        ["womens", "XS", "4X"],
        ["childrens", "NB", "14"],
      ],
    ],
    ["scarf", [["everyone", "child", "adult-l"]]],
    ["cardigan", [["mens", "XS", "5X"]]],
    [
      "pants",
      [
        ["adults", "XS", "5X"],
        ["childrens", "2T", "14"],
      ],
    ],
  ])("of the %s card, per audience with an engine, men's first", (cardId, expected) => {
    expect(sizesIncluded(card(cardId)).map((range) => [range.audience, range.from, range.to])).toEqual(expected);
  });

  it("are named in size words where the garment uses them", () => {
    expect(sizesIncluded(card("scarf"))[0].words).toBe(true);
    expect(sizesIncluded(card("hat"))[0].words).toBe(false);
  });
});
