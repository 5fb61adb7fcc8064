// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { aiSwitches, type AiFlags, type AiSwitches } from "../../base/services/ai-switches";
import type { PhotoEngine } from "../../photo";
import { aiOffers, type AiOfferSource, type AiOffers } from "./ai-offers";
import { useRemoveTool, type RemoveToolOptions } from "./remove/remove-tool";

const ON = aiSwitches();

describe("the AI switches", () => {
  it.each<[string, AiFlags | undefined, Partial<AiSwitches>]>([
    ["no ai group: every tool", undefined, ON],
    ["an empty group: every tool but removal", {}, { ...ON, removeObject: false }],
    ["removal set to true", { removeObject: true }, ON],
    ["removal set to something else", { removeObject: "yes" }, { removeObject: false }],
    [
      "the others off only when false",
      { smartSelect: false, removeObjectModel: 0, lineDrawing: null, sharpen: false, removeObject: true },
      { smartSelect: false, removeObjectModel: true, lineDrawing: true, sharpen: false, removeObject: true },
    ],
  ])("%s", (_case, flags, expected) => {
    expect(aiSwitches(flags)).toMatchObject(expected);
  });
});

describe("which AI tools the photo screen offers", () => {
  const base: AiOfferSource = {
    switches: ON,
    service: true,
    embroidery: false,
    pictures: 1,
    portrait: false,
    smallArtwork: true,
  };
  const all: AiOffers = { smartSelect: true, removeObject: true, removeModel: true, lineDrawing: true, sharpen: true };
  const none: AiOffers = {
    smartSelect: false,
    removeObject: false,
    removeModel: false,
    lineDrawing: false,
    sharpen: false,
  };
  it.each<[string, Partial<AiOfferSource>, AiOffers]>([
    ["one picture with the service", {}, all],
    ["two pictures: no removal", { pictures: 2 }, { ...all, removeObject: false }],
    [
      "an embroidery design: lines only (and the removal model, which is not offered)",
      { embroidery: true },
      { ...none, lineDrawing: true, removeModel: true },
    ],
    ["portrait mode: nothing", { portrait: true }, none],
    ["no AI tools service: removal by inpainting", { service: false }, { ...none, removeObject: true }],
    ["no small-artwork copy: no sharpening", { smallArtwork: false }, { ...all, sharpen: false }],
    [
      "switched off",
      { switches: aiSwitches({ smartSelect: false, lineDrawing: false, sharpen: false, removeObjectModel: false }) },
      { ...none },
    ],
    [
      "removal switched on, its model off",
      { switches: aiSwitches({ removeObject: true, removeObjectModel: false }) },
      { ...all, removeModel: false },
    ],
  ])("%s", (_case, change, expected) => {
    expect(aiOffers({ ...base, ...change })).toEqual(expected);
  });
});

describe("the remove tool", () => {
  it("stops being offered, and its card closes, when a second picture is added while it is open", () => {
    const engine = {} as Pick<PhotoEngine, "picture" | "inpaint" | "patch" | "setSubjectMask">;
    const options: RemoveToolOptions = {
      ai: null,
      engine,
      offered: true,
      useModel: false,
      thingOffered: false,
      onCropStep: true,
      rotation: 0,
      sourceReady: false,
      sourceKey: "|100x80",
    };
    const hook = renderHook((o: RemoveToolOptions) => useRemoveTool(o), { initialProps: options });
    act(() => hook.result.current!.onOpen(true));
    expect(hook.result.current!.open).toBe(true);
    const second = aiOffers({
      switches: aiSwitches({ removeObject: true }),
      service: false,
      embroidery: false,
      pictures: 2,
      portrait: false,
      smallArtwork: false,
    });
    hook.rerender({ ...options, offered: second.removeObject });
    expect(hook.result.current).toBeNull();
    hook.rerender(options);
    expect(hook.result.current!.open).toBe(false);
  });
});
