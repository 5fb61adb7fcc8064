// Calls commands through the command channel as the interface does and
// reports what came back on the console, one line per check
// ("e2e check <name> {...}"), then "e2e done <count>". A test starts the
// program with tracing on, which sends the console to standard output.
// Native events arrive through the page's one event function and are
// reported the same way: "e2e event {...}".

window.e2eEvents = [];
window.__marrowlaceEvent = (name, payload) => {
  window.e2eEvents.push({ name, payload });
  console.log("e2e event " + JSON.stringify({ name, payload }));
};

async function post(name, body, headers) {
  const response = await fetch(`ipc://localhost/${name}`, { method: "POST", body, headers });
  const type = response.headers.get("content-type") ?? "";
  const value = type.startsWith("application/json")
    ? await response.json()
    : Array.from(new Uint8Array(await response.arrayBuffer()));
  return { status: response.status, type, value };
}

const json = (name, args) => post(name, JSON.stringify(args ?? {}), { "content-type": "application/json" });
const raw = (name, bytes, headers) =>
  post(name, bytes, { ...headers, "content-type": "application/octet-stream" });

async function run() {
  const checks = {
    platform_info: () => json("platform_info"),
    wrong_case: () => json("Platform_Info"),
    missing_key: () => json("quit_reply", {}),
    job_max: () => json("ai_cancel", { job: 4294967295 }),
    job_too_big: () => json("ai_cancel", { job: 4294967296 }),
    bytes_for_json: () => raw("quit_reply", new Uint8Array([1, 2, 3]), {}),
    refused_picture: () => raw("ocr_read_text_crop", new Uint8Array([1]), {}),
    chart_save: async () => {
      const folder = (await json("charts_folder_info", { probe: true })).value;
      const path = encodeURIComponent(`${folder.path}/E2E.marrowlace`);
      const bytes = new TextEncoder().encode("e2e chart");
      const first = await raw("save_file_atomic", bytes, { path, exclusive: "1" });
      const again = await raw("save_file_atomic", bytes, { path, exclusive: "1" });
      return { folder, first, again };
    },
    large_task_body: async () => {
      // A large body for a task command, with a "main" command sent behind
      // it; the saved chart is read back whole.
      const folder = (await json("charts_folder_info", { probe: true })).value;
      const path = `${folder.path}/Large.marrowlace`;
      const bytes = new Uint8Array(4 * 1024 * 1024).map((_, i) => i % 251);
      const [saved, info] = await Promise.all([
        raw("save_file_atomic", bytes, { path: encodeURIComponent(path) }),
        json("platform_info"),
      ]);
      const back = await json("fs/read_file", { path });
      const same = back.value.length === bytes.length && back.value.every((byte, i) => byte === bytes[i]);
      return { saved: saved.status, info: info.status, read: back.status, same };
    },
    speech: async () => {
      // espeak-ng's voices; a blank phrase is refused before anything speaks.
      const voices = await json("speech_voices");
      const refused = await json("speech_speak", { text: " \n", voice: null, rate: 1 });
      const list = voices.status === 200 ? voices.value : [];
      return { status: voices.status, count: list.length, us: list.find((v) => v.id === "gmw/en-US"), refused };
    },
    // No voice model ships: the read answers the bare word the interface reads.
    voice_model: () => json("voice_model_read"),
    app_version: () => json("app/version"),
    deep_links: () => json("deep-link/get_current"),
    not_granted: () => json("fs/size", { path: "/" }),
  };
  for (const [name, check] of Object.entries(checks)) {
    console.log(`e2e check ${name} ${JSON.stringify(await check())}`);
  }
  console.log(`e2e done ${Object.keys(checks).length}`);
}

run().catch((failure) => {
  console.log("e2e failed " + String(failure));
});
