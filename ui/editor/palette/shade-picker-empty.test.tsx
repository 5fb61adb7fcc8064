// @vitest-environment jsdom
// The shade picker over the program's own yarn table, which has no lines yet.
import { act, cleanup, screen } from "@testing-library/react";
import { afterEach, beforeAll, expect, it } from "vitest";
import { mountEditor } from "../testing/inspector-mount";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

it("says the library has no yarns, and offers neither its attribution nor Report a correction", async () => {
  const { commands } = mountEditor({
    cols: 4,
    rows: 4,
    props: { yarnLibrary: { correctionUrl: "https://example.test/contact" }, openUrl: () => undefined },
  });
  await act(() => commands.execute("color.shadeFor", { key: 1 }));
  screen.getByRole("note");
  expect(screen.queryByRole("button", { name: "Report a correction" })).toBeNull();
});
