// The stand-in maker service's account book: sign-up, sign-in, the e-mail
// code, its resending, password resets and the session, over accounts kept
// in memory. Every account is sent the same code; tokens are random.
import { randomBytes, randomUUID } from "node:crypto";

const json = (status, body) => ({ status, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });

function parsed(bytes) {
  try {
    const value = JSON.parse(bytes.toString("utf8"));
    return value !== null && typeof value === "object" ? value : {};
  } catch {
    return {};
  }
}

export class AccountBook {
  code = "246810";
  #accounts = new Map();
  #sessions = new Map();

  /** Replaces the accounts by [{email, password, verified}]; ends every session. */
  replace(list) {
    this.#accounts = new Map(list.map((a) => [a.email, { ...a, id: randomUUID() }]));
    this.#sessions = new Map();
  }

  #signedIn(account) {
    const token = randomBytes(24).toString("base64url");
    this.#sessions.set(token, account.email);
    return {
      ok: true,
      token,
      sessionStarted: true,
      account: { id: account.id, email: account.email, verified: account.verified },
    };
  }

  /** The account whose session the request's bearer names, if any. */
  signedIn(headers) {
    const bearer = /^Bearer (.+)$/.exec(headers.authorization ?? "")?.[1];
    const email = bearer === undefined ? undefined : this.#sessions.get(bearer);
    return email === undefined ? undefined : this.#accounts.get(email);
  }

  /** The answer to an account route, or undefined for any other route. */
  answer(method, url, headers, bytes) {
    const body = parsed(bytes);
    const account = typeof body.email === "string" ? this.#accounts.get(body.email) : undefined;
    const route = `${method} ${url}`;
    switch (route) {
      case "POST /api/v1/auth/sign-up":
        if (account) return json(409, { code: "exists", message: "An account with this address exists." });
        if (typeof body.password !== "string" || body.password.length < 8) {
          return json(422, { code: "weak_password", message: "Use at least 8 characters." });
        }
        this.#accounts.set(body.email, { email: body.email, password: body.password, verified: false, id: randomUUID() });
        return json(200, { ok: true, verificationSent: true });
      case "POST /api/v1/auth/sign-in":
        if (!account || account.password !== body.password) {
          return json(401, { code: "invalid_credentials", message: "Wrong e-mail or password." });
        }
        if (!account.verified) return json(200, { ok: true, needsVerification: true });
        return json(200, this.#signedIn(account));
      case "POST /api/v1/auth/verify-email":
        if (!account || body.code !== this.code) return json(400, { code: "invalid_code", message: "Wrong code." });
        account.verified = true;
        return json(200, { ...this.#signedIn(account), hasPassword: true });
      case "POST /api/v1/auth/verify-email/resend":
      case "POST /api/v1/auth/password/reset":
        return json(200, { ok: true });
      case "GET /api/v1/auth/session": {
        const known = this.signedIn(headers);
        if (!known) return json(200, { signedIn: false, account: null });
        return json(200, {
          signedIn: true,
          verified: known.verified,
          account: { id: known.id, email: known.email, hasPassword: true },
        });
      }
      default:
        return undefined;
    }
  }
}
