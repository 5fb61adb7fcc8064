// The garment families that drafting, charts, assembly and yarn tell apart
// by garment id.

export const SCARVES: ReadonlySet<string> = new Set(["scarf", "infinity", "wrap"]);
export const CARDIGANS: ReadonlySet<string> = new Set(["cardigan-mens", "cardigan-mens-hood", "cardigan-womens"]);

export const isHat = (garmentId: string) => garmentId.endsWith("-hat");
export const isPoncho = (garmentId: string) => garmentId.startsWith("poncho-");
export const isLoungePants = (garmentId: string) => garmentId.startsWith("lounge-pants-");
