// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { COMBINE_STRINGS_EN, type CombineCore } from "../../../app/garments";
import { createTranslator, overlayTables } from "../../../shell/text";
import { OVERLAY_TEXT_EN } from "../../../shell/overlays";
import { CombineDialog } from "./CombineDialog";
import { COMBINE_TEXT_EN } from "./text.en";

afterEach(cleanup);

describe("the combine dialog", () => {
  it("says when no garment saved as separate files was found", async () => {
    const core = {
      services: {
        files: {
          stat: async () => null,
          read: async () => new Uint8Array(),
          chartsFolder: async () => "/charts",
          listCharts: async () => [],
          basename: (p: string) => p,
        },
      },
      documents: {
        getSnapshot: () => ({ tabs: [], activeId: null }),
        fileKey: async (p: string) => p,
        chartFiles: () => null,
        createChart: async () => null,
        readChart: async () => {
          throw new Error("unread");
        },
      },
      recents: { list: () => [] },
      log: { info: () => undefined, warn: () => undefined },
      overlays: { showToast: () => undefined },
      t: createTranslator(overlayTables(OVERLAY_TEXT_EN, COMBINE_STRINGS_EN, COMBINE_TEXT_EN)),
    } as unknown as CombineCore;
    render(<CombineDialog core={core} close={() => undefined} />);
    expect(screen.getByText("Looking for garment pieces…")).toBeTruthy();
    expect(await screen.findByText(/No garments saved as separate piece files were found/)).toBeTruthy();
  });
});
