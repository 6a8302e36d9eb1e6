-- Lund's climate, corrected
UPDATE PreDefClimate SET INFO = 'Skåne'
 WHERE ID = 'Lund';
INSERT INTO N50 (ID) VALUES ('x');
