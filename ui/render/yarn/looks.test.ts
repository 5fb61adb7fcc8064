import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import { chooseYarnModel, yarnLookOf } from "./looks";

describe("looks and mask keys", () => {
  it.each([
    [undefined, "cross"],
    ["crossStitch", "cross"],
    ["c2c", "c2c"],
    ["filet", "filet"],
    ["grannyPixel", "granny"],
    ["knitStranded", "knit"],
    ["knitIntarsia", "knit"],
    ["beadLoom", "bead"],
    ["beadPeyote", "bead"],
    ["beadBrick", "beadUpright"],
    ["diamondPainting", "drill"],
    ["weaving", "weave"],
    ["graphghan", "crochet"],
    ["tapestry", "crochet"],
    ["mosaicOverlay", "crochet"],
    ["tunisian", "crochet"],
  ] as const)("%s looks %s", (craft: Craft | undefined, look) => {
    expect(yarnLookOf(craft)).toBe(look);
  });

  it.each([
    [{}, 0, 6],
    [{ craft: "c2c" }, 2, 6],
    [{ craft: "weaving" }, 9, 4],
    [{ craft: "tunisian" }, 1, 6],
    [{ craft: "graphghan" }, 20, 4],
    [{ craft: "graphghan", rowStitch: "sc" }, 20, 4],
    [{ craft: "graphghan", rowStitch: "dc" }, 21, 4],
    [{ craft: "tapestry", rowStitch: "sc", turned: "left" }, 22, 4],
    [{ craft: "tapestry", rowStitch: "hdc", turned: "right" }, 25, 4],
  ] as const)("%o has mask key %i and %i variants", (choice, key, variants) => {
    const { model, maskKey } = chooseYarnModel(choice);
    expect([maskKey, model.variants]).toEqual([key, variants]);
  });
});
