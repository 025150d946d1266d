-- The weather station: a reading every hour, yesterday's whole day and today's up to now,
-- around the usual temperatures of the month, warmest in the early afternoon.
CREATE TABLE chmu.metdata (
    stanice INT NOT NULL,
    rok INT NOT NULL,
    mesic INT NOT NULL,
    den INT NOT NULL,
    datum DATE NOT NULL,
    hodina INT NOT NULL,
    teplota DECIMAL(5,1),
    vlhkost DECIMAL(5,1),
    vitr_smer VARCHAR(3),
    vitr_rychlost INT,
    oblacnost VARCHAR(5),
    PRIMARY KEY (stanice, datum, hodina)
) ENGINE=Aria;
INSERT INTO chmu.metdata
SELECT 1, YEAR(d.datum), MONTH(d.datum), DAY(d.datum), d.datum, h.seq,
       ROUND(ELT(MONTH(d.datum), -2.5, -0.3, 3.8, 9.0, 13.9, 17.0, 18.5, 18.1, 14.3, 9.1, 3.5, -0.6)
             + 4.5 * SIN((CAST(h.seq AS SIGNED) - 8) * PI() / 12) + (DAYOFYEAR(d.datum) % 5 - 2) * 0.7, 1),
       ROUND(78 - 14 * SIN((CAST(h.seq AS SIGNED) - 8) * PI() / 12) + DAYOFYEAR(d.datum) % 7, 0),
       ELT(1 + (DAYOFYEAR(d.datum) + h.seq DIV 6) % 8, 'S', 'SV', 'V', 'JV', 'J', 'JZ', 'Z', 'SZ'),
       1 + (DAYOFYEAR(d.datum) * 3 + h.seq) % 6,
       CONCAT((DAYOFYEAR(d.datum) * 5 + h.seq DIV 3) % 9, '/8')
FROM (SELECT {dnes} - INTERVAL 1 DAY AS datum UNION ALL SELECT {dnes}) AS d
JOIN chmu.seq_0_to_23 AS h
WHERE d.datum < {dnes} OR h.seq <= HOUR({ted});
-- Another station of the network, which the program does not show.
INSERT INTO chmu.metdata VALUES (2, YEAR({dnes}), MONTH({dnes}), DAY({dnes}), {dnes}, HOUR({ted}), 30.0, 20, 'V', 0, '0/8');
