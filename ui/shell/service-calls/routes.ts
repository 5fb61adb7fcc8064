import { z } from "zod";

/** The service paths the interface calls through `services.api`. */
export const ROUTES = {
  config: "/api/v1/config",
  signUp: "/api/v1/auth/sign-up",
  signIn: "/api/v1/auth/sign-in",
  verifyEmail: "/api/v1/auth/verify-email",
  resendCode: "/api/v1/auth/verify-email/resend",
  requestPasswordReset: "/api/v1/auth/password/reset",
  changePassword: "/api/v1/auth/password/change",
  session: "/api/v1/auth/session",
  supportReports: "/api/v1/support/reports",
  storeCatalogue: "/api/v2/store/catalogue",
  storeListing: "/api/v2/store/listings/",
} as const;

/** The most characters of the signed settings document. */
export const MAX_CONFIG_CHARS = 131_072;

const accountSchema = z.object({ id: z.string().uuid(), email: z.string().max(320), verified: z.boolean() });
const token = z.string().min(1).max(2_048);

/** Replies of the account routes; members they do not name are dropped unless passed through. */
export const replies = {
  signUp: z.object({
    ok: z.boolean(),
    message: z.string().max(500).optional(),
    verificationSent: z.boolean().optional(),
  }),
  signIn: z.object({
    ok: z.boolean(),
    token: token.optional(),
    sessionStarted: z.boolean().optional(),
    needsVerification: z.boolean().optional(),
    account: accountSchema.optional(),
  }),
  verifyEmail: z.object({
    ok: z.boolean(),
    token: token.optional(),
    sessionStarted: z.boolean().optional(),
    hasPassword: z.boolean().optional(),
    passwordSet: z.boolean().optional(),
    passwordAlreadySet: z.boolean().optional(),
    account: accountSchema.optional(),
  }),
  resendCode: z.object({ ok: z.boolean().optional() }).passthrough(),
  requestPasswordReset: z.object({ ok: z.boolean().optional() }).passthrough(),
  session: z.object({
    signedIn: z.boolean(),
    verified: z.boolean().optional(),
    account: z
      .object({ id: z.string().uuid(), email: z.string().max(320), hasPassword: z.boolean().optional() })
      .nullable()
      .optional(),
  }),
};

export type SignInReply = z.infer<typeof replies.signIn>;
export type VerifyEmailReply = z.infer<typeof replies.verifyEmail>;
export type SessionReply = z.infer<typeof replies.session>;
