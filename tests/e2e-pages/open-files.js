// Open-files delivery as the interface meets it: the page takes the queue
// once it has loaded ("e2e taken [...]"); "open-files" events are reported by
// e2e.js ("e2e event {...}"). Two links of later launches steer it: the
// reload link reloads the page and holds the new page back from taking the
// queue ("e2e held"), the take link makes it take the queue then.

async function take() {
  const response = await fetch("ipc://localhost/take_pending_open_files", {
    method: "POST",
    body: "{}",
    headers: { "content-type": "application/json" },
  });
  console.log("e2e taken " + JSON.stringify(await response.json()));
}

const reportEvent = window.__marrowlaceEvent;
window.__marrowlaceEvent = (name, payload) => {
  reportEvent?.(name, payload);
  if (name !== "deep-link-new-url") return;
  if (payload.includes("marrowlace:e2e-reload")) location.replace("/index.html?held");
  if (payload.includes("marrowlace:e2e-take")) take();
};

if (location.search === "?held") {
  console.log("e2e held");
} else {
  take();
}
