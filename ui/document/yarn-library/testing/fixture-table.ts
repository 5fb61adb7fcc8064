// A small table for tests, shaped like the telling rows of the real one
// (weights, skein sizes, sources, an item-number line, an all-print line).
// Apart from "Soft Licorice" 13, names, codes and colours are made up.
import type { RawYarnLine } from "../types";

export const FIXTURE_TABLE: readonly RawYarnLine[] = [
  {
    id: "baby-bee-sweet-delight",
    brand: "Baby Bee",
    line: "Sweet Delight",
    weight: 3,
    yards: 377,
    grams: 113.4,
    shades: [
      ["Soft Licorice", "13", "#2B2B2B", ""],
      ["Test Cream", "2", "#F4EEDC", ""],
      ["Test Ombre", "40", "#A0A0C0", "m"],
    ],
  },
  {
    id: "bernat-blanket",
    brand: "Bernat",
    line: "Blanket",
    weight: 6,
    yards: 220,
    grams: 300,
    shades: [
      ["Test Item", "16110100001", "#808080", "i"],
      ["Test Retired", "10006", "#405060", "d"],
      ["Test Retired Print", "10040", "#705060", "dm"],
      ["Test Without Colour", "10099", "", ""],
      ["Test Teal", "10012", "#2A7F7F", ""],
    ],
  },
  {
    id: "drops-alaska",
    brand: "DROPS",
    line: "Alaska",
    weight: 4,
    yards: 77,
    grams: 50,
    checkedOn: "2024-02-29",
    source: { kind: "official-store", store: "  Test Store  " },
    shades: [
      ["Test Off White", "1", "#EFEBE0", ""],
      ["Test Black", "B5200", "#101010", ""],
    ],
  },
  {
    id: "hobby-lobby-i-love-this-yarn-print",
    brand: "Hobby Lobby",
    line: "I Love This Yarn Print",
    weight: 4,
    yards: 252,
    grams: 141.7,
    shades: [
      ["Test Confetti", "301", "#C0A0B0", "m"],
      ["Test Camo", "302", "#607050", "m"],
    ],
  },
  {
    id: "yarn-bee-eternal-bliss",
    brand: "Yarn Bee",
    line: "Eternal Bliss",
    weight: 7,
    yards: 28,
    grams: 226.8,
    shades: [["Test Cloud", "123", "#DDE3EA", ""]],
  },
];
