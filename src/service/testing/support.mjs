// The stand-in maker service's support desk: POST /api/v1/support/reports,
// answered as the test sets it ("ok" with a ticket unless told otherwise).
// Reports travel without an account's token and within 8 MiB; a request
// with an authorization header or a larger body is refused before anything
// else is read. Accepted reports are kept for the test to read.

const json = (status, body) => ({ status, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });

export const MAX_REPORT_BYTES = 8 * 1024 * 1024;

/** What the desk answers, by name: the test picks one through PUT /__support. */
const ANSWERS = {
  reports_off: () => json(503, { ok: false, code: "reports_off" }),
  too_large: () => json(400, { ok: false, code: "too_large" }),
  413: () => ({ status: 413, headers: { "content-type": "text/html" }, body: "<h1>Request Entity Too Large</h1>" }),
  bad_email: () => json(400, { ok: false, code: "invalid", issues: [{ field: "email", message: "Not an address." }] }),
  429: () => json(429, { ok: false, code: "rate_limited" }),
  503: () => json(503, { ok: false, code: "unavailable" }),
};

export class SupportDesk {
  #mode = "ok";
  #tickets = 1040;
  reports = [];

  /** "ok" or one of the failures above; the reports kept so far are forgotten. */
  set(mode) {
    if (mode !== "ok" && !(mode in ANSWERS)) throw new Error(`unknown support answer ${mode}`);
    this.#mode = mode;
    this.reports = [];
  }

  /** The answer to the support route, or undefined for any other route. */
  answer(method, url, headers, bytes) {
    if (method !== "POST" || url !== "/api/v1/support/reports") return undefined;
    if (headers.authorization !== undefined) return json(400, { ok: false, code: "token_refused" });
    if (bytes.length > MAX_REPORT_BYTES) return ANSWERS[413]();
    let report;
    try {
      report = JSON.parse(bytes.toString("utf8"));
    } catch {
      return json(400, { ok: false, code: "bad_json" });
    }
    if (report === null || typeof report !== "object" || typeof report.description !== "string") {
      return json(400, { ok: false, code: "invalid", issues: [{ field: "description" }] });
    }
    if (this.#mode !== "ok") return ANSWERS[this.#mode]();
    const ticket = `MRL-${++this.#tickets}`;
    this.reports.push({ ticket, report });
    return json(200, { ok: true, ticket, linked: false });
  }
}
