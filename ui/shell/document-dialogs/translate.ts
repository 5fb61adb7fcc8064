/** The catalogue's `t` as these views call it. */
export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;
