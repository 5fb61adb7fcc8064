import { describe, expect, it, vi } from "vitest";
import type { PrintDocumentRequest } from "../../print";
import { picturePreview } from "./PicturePreview";

// The finished piece is drawn in the picture worker (checked in the real program); here what it is asked to draw.
const asked = vi.hoisted(() => [] as unknown[]);
vi.mock("../../print", async (original) => ({
  ...(await original<typeof import("../../print")>()),
  renderFinishedLookPreview: vi.fn(async (_pattern: unknown, options: unknown) => {
    asked.push(options);
    return null;
  }),
}));

describe("the Picture tab's preview of the finished piece", () => {
  it.each([
    ["redesign off, PNG", false, "png", { edge: "plain", drape: false, behind: "white" }],
    ["redesign off, JPEG", false, "jpeg", { edge: "plain", drape: false, behind: "white" }],
    ["redesign on, PNG: the chart's own edge and drape on the table", true, "png", { behind: "table" }],
    ["redesign on, JPEG", true, "jpeg", { behind: "table" }],
  ] as const)("%s", async (_name, redesign, format, expected) => {
    asked.length = 0;
    const request = { pattern: {} } as PrintDocumentRequest;
    await picturePreview(request, { look: "finished", format }, new AbortController().signal, redesign);
    expect(asked).toEqual([expected]);
  });
});
