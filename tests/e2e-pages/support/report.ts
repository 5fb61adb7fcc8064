// What the TypeScript pages of the tests-only program share: they run only
// when their launch carries the link "marrowlace:e2e-<page>", then report
// each check on the console as one line, "e2e <page> <check> {...}", and
// end with "e2e <page> done <count>". A check's line holds {"ok": true,
// "value"} or {"ok": false, "error": {"name", "kind", "message"}}.

type Check = () => Promise<unknown>;

async function launchLinks(): Promise<string[]> {
  const response = await fetch("ipc://localhost/deep-link/get_current", {
    method: "POST",
    body: "{}",
    headers: { "content-type": "application/json" },
  });
  const links: unknown = await response.json();
  return Array.isArray(links) ? links.filter((l): l is string => typeof l === "string") : [];
}

function failureOf(failure: unknown) {
  if (failure instanceof Error) {
    const kind = (failure as { kind?: unknown }).kind;
    return { name: failure.name, kind: typeof kind === "string" ? kind : null, message: failure.message };
  }
  return { name: typeof failure, kind: null, message: String(failure) };
}

/** Runs `checks` one after another when this launch asked for `page`. */
export async function runWhenAsked(page: string, checks: () => Promise<Record<string, Check>>): Promise<void> {
  if (!(await launchLinks()).includes(`marrowlace:e2e-${page}`)) return;
  try {
    const table = await checks();
    for (const [name, check] of Object.entries(table)) {
      let line: unknown;
      try {
        line = { ok: true, value: (await check()) ?? null };
      } catch (failure) {
        line = { ok: false, error: failureOf(failure) };
      }
      console.log(`e2e ${page} ${name} ${JSON.stringify(line)}`);
    }
    console.log(`e2e ${page} done ${Object.keys(table).length}`);
  } catch (failure) {
    console.log(`e2e ${page} failed ${JSON.stringify(failureOf(failure))}`);
  }
}
